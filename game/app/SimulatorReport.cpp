/*
 * Gathers the rows of three CSV tables while the game runs and writes them at the end. Balance
 * events only note payments and totals; AfterStep then moves the clock, matches the payments to
 * what changed in the restaurant, and takes a sample when one is due. Attach and Detach bracket
 * each launch of the engine, with Away between launches, while the clock, restaurants, samples and
 * finished rows carry on across them. Write works out the per-restaurant table from the stored
 * samples, which must stay in time order for its searches.
 */
#include "game/app/SimulatorReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "engine/Engine.h"
#include "game/app/MovingOutWindow.h"
#include "game/config/LevelSettingsProvider.h"
#include "game/core/orders/ClientsController.h"
#include "game/core/orders/TaskManager.h"
#include "game/core/orders/WorkersController.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/economy/CurrencyController.h"
#include "game/upgrades/AffectorUIProvider.h"
#include "game/upgrades/AffectorsHandler.h"
#include "game/upgrades/PersistentBoostersHandler.h"

namespace game {
namespace {

// The amount is a mantissa and a power of a thousand: numeric 2.5 with order 2 gives 2.5 * 1000^2
// = 2500000.
double ToDouble(const ScalableCurrency& amount) {
    return static_cast<double>(amount.numeric()) * std::pow(1000.0, static_cast<double>(amount.order()));
}

std::string Number(double value) {
    // Ten digits: an amount's float mantissa has about seven, and sums of them stay exact.
    char buffer[40];
    // %g drops trailing zeros and turns to an exponent beyond ten digits: 1500 stays "1500",
    // 12345678901 becomes "1.23456789e+10".
    std::snprintf(buffer, sizeof buffer, "%.10g", value);
    return buffer;
}

std::string Seconds(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

// An empty cell marks something that has not happened, which "0.00" would hide.
std::string Optional(const std::optional<double>& value) { return value ? Seconds(*value) : ""; }

// The comma goes in only once the line holds something, so a row's first field must not be empty
// or its columns would shift; the callers start with a time, an index or a column name. Nothing is
// quoted, so a field must not hold a comma.
std::string Join(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& field : fields) line += (line.empty() ? "" : ",") + field;
    return line;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::string>& columns,
               const std::vector<std::string>& rows) {
    std::ofstream out(path, std::ios::trunc);
    out << Join(columns) << '\n';
    for (const std::string& row : rows) out << row << '\n';
    // Flushed before the test so that an error in writing the buffered rows shows in the stream's
    // state. A file that could not be opened fails the same test.
    out.flush();
    if (!out) throw std::runtime_error("Cannot write the simulator's report " + path.string());
}

}  // namespace

SimulatorReport::SimulatorReport(std::filesystem::path folder) : _folder(std::move(folder)) {
    // Made now: a long run should not find out at its end that it has nowhere to write.
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    if (error) throw std::runtime_error("Cannot make the report folder " + _folder.string() + ": " + error.message());
}

// The order here must match the row built in TakeSample, including the level columns, which both
// sides append by walking kAllResourceTypes. The list is built once, on the first call.
const std::vector<std::string>& SimulatorReport::TimelineColumns() {
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> c = {"time",          "restaurant",       "scene",          "coins",
                                      "coins_at_start", "earned",          "spent",          "customers_served",
                                      "income_per_min", "revenue_estimate_per_min", "next_price",
                                      "next_affordable_in", "chefs",       "waiters",        "customer_limit"};
        for (EResourceType type : kAllResourceTypes) c.push_back("level_" + std::string(ToString(type)));
        return c;
    }();
    return columns;
}

// Must keep the order of the fields joined in ResolvePurchase.
const std::vector<std::string>& SimulatorReport::PurchaseColumns() {
    static const std::vector<std::string> columns = {
        "time",   "restaurant",     "scene", "kind",          "item",         "level", "price", "currency",
        "balance_before", "wait", "income_before", "income_after", "changed"};
    return columns;
}

// Must keep the order in which Write fills a row: four fixed fields, one opening time for each
// resource type, then the eight totals.
const std::vector<std::string>& SimulatorReport::RestaurantColumns() {
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> c = {"restaurant", "scene", "arrived", "first_upgrade_after"};
        for (EResourceType type : kAllResourceTypes) c.push_back("open_" + std::string(ToString(type)) + "_after");
        for (const char* name : {"finished_after", "longest_wait", "share_in_long_waits", "purchases", "upgrades",
                                 "upgrades_changing_nothing", "income_first_10_min_per_min",
                                 "income_last_10_min_per_min"})
            c.emplace_back(name);
        return c;
    }();
    return columns;
}

// Connects the events that do not belong to one restaurant. Deliveries are connected in AfterStep
// instead, because their event sits on a ClientsController that can change during the run.
void SimulatorReport::Attach(engine::Engine& engine) {
    _engine = &engine;
    _subscriptions.push_back(CurrencyController::OnCurrencyPut.Connect(this, &SimulatorReport::CountPut));
    _subscriptions.push_back(CurrencyController::OnCurrencyWithdrawn.Connect(this, &SimulatorReport::CountWithdrawal));
    _subscriptions.push_back(MovingOutWindow::OnExpanse.Connect(this, &SimulatorReport::LeaveRestaurant));
    _subscriptions.push_back(TaskManager::OnStaticTaskManagerSet.Connect(this, &SimulatorReport::RestaurantSet));
    // A gem payment is measured as a drop from the last known balance, so that balance must be
    // known before the first event. The coins get theirs in RestaurantSet.
    _lastGems = CurrencyController::GetCurrentBalance(ECurrencyType::gems);
}

// Payments not yet matched are dropped, as their effects can no longer be read. _counting and the
// last coin balance stay as they are, so that the next launch can go on in the same restaurant.
void SimulatorReport::Detach() {
    _subscriptions.clear();
    _deliveries.Reset();
    // Cleared so that the next AfterStep connects again, even if a new controller should have the
    // old one's address.
    _countingDeliveries = nullptr;
    _pending.clear();
    _engine = nullptr;
}

void SimulatorReport::RestaurantSet() {
    const DLevelSettings* settings = LevelSettingsProvider::currentSettings();
    if (!settings) return;
    const std::string scene = "Level " + std::to_string(settings->level());
    // The lines load their saved state as they start: compared from the end of this step on.
    _snapshotStale = true;
    // Coming back keeps the old _lastCoins, so coins added on the return count as earned at the
    // next put. LeaveRestaurant clears _counting, so after a move even a scene of the same name
    // starts a new entry.
    if (!_restaurants.empty() && _restaurants.back().scene == scene && _counting) return;  // a launch in it again
    _counting = true;
    _coinsAtStart = _lastCoins = CurrencyController::GetCurrentBalance(ECurrencyType::coins);
    _earned = _spent = ScalableCurrency::zero;
    Restaurant restaurant;
    restaurant.scene = scene;
    // The wait before the first purchase is measured from the arrival.
    restaurant.arrived = restaurant.lastPurchase = _time;
    _restaurants.push_back(restaurant);
    // A sample of zero earnings at the arrival gives the income calculations a starting point
    // before the first regular sample.
    _samples.push_back({_time, _restaurants.size() - 1, 0.0});
}

void SimulatorReport::LeaveRestaurant() {
    // Moving out is no purchase; the coins left behind are neither earned nor spent.
    _counting = false;
    // Payments of this step that are still unmatched go too, or the next AfterStep would make
    // purchase rows of them.
    _pending.clear();
}

// The event brings the new balance, not the amount, so the amount is the rise since the last one:
// from 100 to 130 earns 30. Both handlers must keep the last balance current, or the next
// difference would be wrong.
void SimulatorReport::CountPut(ECurrencyType type, ScalableCurrency balance) {
    if (type == ECurrencyType::gems) {
        _lastGems = balance;
        return;
    }
    if (!_counting) return;
    if (balance > _lastCoins) _earned = _earned + (balance - _lastCoins);
    _lastCoins = balance;
}

void SimulatorReport::CountWithdrawal(ECurrencyType type, ScalableCurrency balance) {
    // Raised for refused withdrawals too, with the balance unchanged.
    if (type == ECurrencyType::gems) {
        // Taken before _lastGems is overwritten: from 50 to 38 gives a price of 12 and a balance
        // before of 50. The balance is followed outside a restaurant too, but a payment there is
        // not kept.
        if (balance < _lastGems && _counting) _pending.push_back({type, _lastGems - balance, _lastGems});
        _lastGems = balance;
        return;
    }
    if (!_counting) return;
    if (balance < _lastCoins) {
        _spent = _spent + (_lastCoins - balance);
        _pending.push_back({type, _lastCoins - balance, _lastCoins});
    }
    _lastCoins = balance;
}

// Runs on over all restaurants; RestaurantSet resets the earnings and spending but not this count.
void SimulatorReport::CountDelivery(Resource*, AbstractClient*) { ++_served; }

// Copies plain values out of the live objects, so that a later state can be compared with this
// one. A controller or handler that is not there leaves its part empty.
SimulatorReport::Snapshot SimulatorReport::TakeSnapshot() const {
    Snapshot snapshot;
    if (FactoriesController* lines = TaskManager::GetFactoriesController())
        for (const FactoryHandler* line : lines->GetAllFactoryHandlers())
            snapshot.lines.push_back({line->producedResource().type(), line->status() == EFactoryHandlerStatus::opened,
                                      line->level(), line->maxLevel(), line->producedResource().price(),
                                      line->productionTime(), line->factoriesOpened()});
    if (_engine)
        if (const AffectorsHandler* handler = _engine->FindObjectOfType<AffectorsHandler>())
            for (const AffectorUIProvider* card : handler->uiProviders())
                if (card->shown()) snapshot.shownAffectors.push_back(card->id());
    for (const auto& booster : PersistentBoostersHandler::boosters())
        snapshot.boosterLevels[booster->id] = booster->currLevel();
    return snapshot;
}

// What the open lines could earn if every station worked without pause. A price of 50 with 2
// stations and a production time of 4 s gives 50 * 2 * 60 / 4 = 1500 a minute. A time of zero is
// left out, as it would divide by zero.
double SimulatorReport::CapacityPerMinute(const Snapshot& snapshot) {
    double total = 0;
    for (const LineState& line : snapshot.lines)
        if (line.opened && line.productionTime > 0)
            total += ToDouble(line.price) * line.stations * 60.0 / static_cast<double>(line.productionTime);
    return total;
}

// The order matters: the clock moves first so that rows carry the time at the step's end, and
// purchases are matched before the sample so that it shows the new levels.
void SimulatorReport::AfterStep(double seconds) {
    _time += seconds;
    ClientsController* clients = TaskManager::GetClientsController();
    // Connects once for each controller, not on each step, which would count a delivery several
    // times. Without a controller the old connection is replaced by an empty one.
    if (clients != _countingDeliveries) {
        _deliveries = clients ? clients->OnClientRecievedResource.Connect(this, &SimulatorReport::CountDelivery)
                              : engine::Subscription();
        _countingDeliveries = clients;
    }
    if (!_pending.empty()) ResolvePurchase();
    // Stays stale until the restaurant's lines can be read, then sets the state the next purchase
    // is compared with.
    if (_snapshotStale && _counting && TaskManager::GetFactoriesController()) {
        _snapshot = TakeSnapshot();
        _snapshotStale = false;
    }
    // The small allowance is for rounding: many added steps may end a hair below 10 and would
    // otherwise sample one step late. Adding to _nextSample rather than to _time keeps the samples
    // on a fixed grid.
    if (_time + 1e-9 >= _nextSample) {
        TakeSample();
        _nextSample += kSampleSeconds;
    }
}

// With the clock at 25 and the next sample due at 30, 100 s away moves the clock to 125 and the
// next sample to 130.
void SimulatorReport::Away(double seconds) {
    _time += seconds;
    // No rows while the game is closed; sampling goes on from the return.
    while (_nextSample <= _time) _nextSample += kSampleSeconds;
}

// Payments and changes arrive separately, so they are paired by position: the first payment with
// the first change found, and so on. The three lists below must therefore grow together. A payment
// beyond the last change is written as "other".
void SimulatorReport::ResolvePurchase() {
    const Snapshot after = TakeSnapshot();
    if (_restaurants.empty()) {
        _pending.clear();
        _snapshot = after;
        return;
    }
    Restaurant& restaurant = _restaurants.back();
    // What changed, in the order a player's purchases change things.
    std::vector<std::pair<std::string, std::string>> bought;  // kind, item; levels below
    std::vector<int> levels;
    std::vector<bool> changed;
    for (const LineState& now : after.lines) {
        const auto before = std::find_if(_snapshot.lines.begin(), _snapshot.lines.end(),
                                         [&](const LineState& line) { return line.type == now.type; });
        // A line missing from the last snapshot has nothing to be compared with.
        if (before == _snapshot.lines.end()) continue;
        const std::string item(ToString(now.type));
        if (now.opened && !before->opened) {
            bought.emplace_back("open", item);
            levels.push_back(now.level);
            changed.push_back(true);
            // emplace keeps the first opening time if the line is ever found opening again.
            restaurant.opened.emplace(now.type, _time - restaurant.arrived);
        } else if (now.opened && now.level > before->level) {
            bought.emplace_back("upgrade", item);
            levels.push_back(now.level);
            // Compares what a customer's order earns and how fast it is made; an upgrade that
            // moves only the level counts as idle.
            const bool different = now.price != before->price || now.productionTime != before->productionTime ||
                                   now.stations != before->stations;
            changed.push_back(different);
            ++restaurant.upgrades;
            if (!different) ++restaurant.idleUpgrades;
            if (!restaurant.firstUpgrade) restaurant.firstUpgrade = _time - restaurant.arrived;
        }
    }
    // A card shown before and gone now was bought. It has no level of its own, so 1 is written.
    for (const std::string& id : _snapshot.shownAffectors)
        if (std::find(after.shownAffectors.begin(), after.shownAffectors.end(), id) == after.shownAffectors.end()) {
            bought.emplace_back("affector", id);
            levels.push_back(1);
            changed.push_back(true);
        }
    for (const auto& [id, level] : after.boosterLevels) {
        const auto before = _snapshot.boosterLevels.find(id);
        // A booster first seen now is skipped, since its earlier level is unknown.
        if (before != _snapshot.boosterLevels.end() && level > before->second) {
            bought.emplace_back("booster", id);
            levels.push_back(level);
            changed.push_back(true);
        }
    }
    // Both figures cover the whole step, so several payments in one step show the same income
    // before and after.
    const double incomeBefore = CapacityPerMinute(_snapshot);
    const double incomeAfter = CapacityPerMinute(after);
    const double wait = _time - restaurant.lastPurchase;
    for (std::size_t i = 0; i < _pending.size(); ++i) {
        const Pending& paid = _pending[i];
        const bool known = i < bought.size();
        // Only the step's first payment carries the wait. The others get 0, so adding up the
        // column does not count the same wait twice.
        _purchases.push_back(Join({Seconds(_time), std::to_string(_restaurants.size() - 1), restaurant.scene,
                                   known ? bought[i].first : "other", known ? bought[i].second : "",
                                   known ? std::to_string(levels[i]) : "", Number(ToDouble(paid.price)),
                                   paid.currency == ECurrencyType::coins ? "coins" : "gems",
                                   Number(ToDouble(paid.before)), Seconds(i == 0 ? wait : 0.0), Number(incomeBefore),
                                   Number(incomeAfter), known && changed[i] ? "1" : "0"}));
    }
    ++restaurant.purchases;
    restaurant.longestWait = std::max(restaurant.longestWait, wait);
    // A long wait counts in full, not just the part over the limit: 90 s adds 90, while exactly 60
    // s adds nothing.
    if (wait > kLongWaitSeconds) restaurant.longWaits += wait;
    restaurant.lastPurchase = _time;
    // The test for empty is needed because all_of is true over no lines, which would finish a
    // restaurant whose lines are not there.
    const bool allAtMaximum =
        !after.lines.empty() && std::all_of(after.lines.begin(), after.lines.end(), [](const LineState& line) {
            return line.opened && line.level >= line.maxLevel;
        });
    if (allAtMaximum && !restaurant.finished) {
        restaurant.finished = _time - restaurant.arrived;
        // The finish may fall between two regular samples. This extra one holds the earnings at
        // that very moment, where Write ends the restaurant's last stretch.
        _samples.push_back({_time, _restaurants.size() - 1, ToDouble(_earned)});
    }
    _pending.clear();
    // The new state becomes the base for the next purchase; otherwise the same changes would be
    // found again.
    _snapshot = after;
}

// The lowest price among lines ready to open, open lines below their maximum level and shown
// cards. Empty when none of these is left.
std::optional<ScalableCurrency> SimulatorReport::NextPrice() const {
    std::optional<ScalableCurrency> cheapest;
    auto consider = [&](const ScalableCurrency& price) {
        if (!cheapest || price < *cheapest) cheapest = price;
    };
    if (FactoriesController* lines = TaskManager::GetFactoriesController())
        for (const FactoryHandler* line : lines->GetAllFactoryHandlers()) {
            if (line->status() == EFactoryHandlerStatus::avaliable) consider(line->openPrice());
            else if (line->status() == EFactoryHandlerStatus::opened && line->level() < line->maxLevel())
                consider(line->GetUpgradePrice());
        }
    if (_engine)
        if (const AffectorsHandler* handler = _engine->FindObjectOfType<AffectorsHandler>())
            for (const AffectorUIProvider* card : handler->uiProviders())
                if (card->shown()) consider(card->price());
    return cheapest;
}

const SimulatorReport::Sample* SimulatorReport::SampleAt(std::size_t restaurant, double time) const {
    // The samples are in time order and each restaurant's are together: the last one of this
    // restaurant at or before `time` (the next restaurant's first sample may share its end).
    auto at = std::upper_bound(_samples.begin(), _samples.end(), time + 1e-9,
                               [](double t, const Sample& sample) { return t < sample.time; });
    // Steps back over samples of later restaurants that share the time. Indices grow with time, so
    // a lower one means this restaurant has no sample that early.
    while (at != _samples.begin()) {
        const Sample& sample = *--at;
        if (sample.restaurant == restaurant) return &sample;
        if (sample.restaurant < restaurant) break;
    }
    return nullptr;
}

// With samples at 590 and 700 around a time away, asking for 600 gives the one at 700. If the next
// sample belongs to another restaurant, the search falls back to the last one before.
const SimulatorReport::Sample* SimulatorReport::SampleAfter(std::size_t restaurant, double time) const {
    const auto at = std::lower_bound(_samples.begin(), _samples.end(), time - 1e-9,
                                     [](const Sample& sample, double t) { return sample.time < t; });
    if (at != _samples.end() && at->restaurant == restaurant) return &*at;
    return SampleAt(restaurant, time);
}

void SimulatorReport::TakeSample() {
    // Not while the loading screen runs: no restaurant is there to read.
    if (!_counting || _restaurants.empty() || !TaskManager::GetFactoriesController()) return;
    const std::size_t index = _restaurants.size() - 1;
    const double earned = ToDouble(_earned);
    // Must come before SampleAt: the pointer it returns leads into _samples, and a push_back could
    // move the storage.
    _samples.push_back({_time, index, earned});
    // Income of the last minute of the run's time in this restaurant (time away included).
    const Sample* from = SampleAt(index, _time - 60.0);
    // In a restaurant's first minute there is no sample old enough, and the income is written as
    // 0. After a time away the span may be longer than 60 s, so the gain is divided by the real
    // span.
    const double span = from ? _time - from->time : 0.0;
    const double perMinute = span > 0 ? (earned - from->earned) * 60.0 / span : 0.0;
    const ScalableCurrency coins = CurrencyController::GetCurrentBalance(ECurrencyType::coins);
    const std::optional<ScalableCurrency> next = NextPrice();
    std::string affordableIn;
    if (next) {
        // Missing 300 coins at 600 a minute gives 300 / 600 * 60 = 30.00 s. Without income the
        // cell stays empty, as no time can be given.
        const double missing = ToDouble(*next) - ToDouble(coins);
        if (missing <= 0) affordableIn = "0";
        else if (perMinute > 0) affordableIn = Seconds(missing / perMinute * 60.0);
    }
    const WorkersController* workers = TaskManager::GetWorkersController();
    const ClientsController* clients = TaskManager::GetClientsController();
    std::vector<std::string> row = {Seconds(_time),
                                    std::to_string(index),
                                    _restaurants.back().scene,
                                    Number(ToDouble(coins)),
                                    Number(ToDouble(_coinsAtStart)),
                                    Number(earned),
                                    Number(ToDouble(_spent)),
                                    std::to_string(_served),
                                    Number(perMinute),
                                    Number(ToDouble(TaskManager::CalculateAverageRevenuePerHour()) / 60.0),
                                    next ? Number(ToDouble(*next)) : "",
                                    affordableIn,
                                    std::to_string(workers ? workers->chefCount() : 0),
                                    std::to_string(workers ? workers->waiterCount() : 0),
                                    std::to_string(clients ? clients->maxClientCount() : 0)};
    // Levels come from the last snapshot, which AfterStep has brought up to date by now. 0 stands
    // for a line that is not open or not in this restaurant.
    for (EResourceType type : kAllResourceTypes) {
        int level = 0;
        for (const LineState& line : _snapshot.lines)
            if (line.type == type && line.opened) level = line.level;
        row.push_back(std::to_string(level));
    }
    _timeline.push_back(Join(row));
}

// Changes nothing in the report, and each call writes the files anew with all rows so far.
void SimulatorReport::Write() const {
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    if (error) throw std::runtime_error("Cannot make the report folder " + _folder.string() + ": " + error.message());
    WriteFile(_folder / "timeline.csv", TimelineColumns(), _timeline);
    WriteFile(_folder / "purchases.csv", PurchaseColumns(), _purchases);
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < _restaurants.size(); ++i) {
        const Restaurant& r = _restaurants[i];
        std::vector<std::string> row = {std::to_string(i), r.scene, Seconds(r.arrived), Optional(r.firstUpgrade)};
        for (EResourceType type : kAllResourceTypes) {
            // Only openings seen as purchases are recorded, so a line already open in the first
            // snapshot has an empty cell.
            const auto opened = r.opened.find(type);
            row.push_back(opened != r.opened.end() ? Seconds(opened->second) : "");
        }
        // A restaurant not finished is measured up to now (or to when the run left it).
        const double end = r.finished                ? r.arrived + *r.finished
                           : i + 1 < _restaurants.size() ? _restaurants[i + 1].arrived
                                                         : _time;
        const double stay = end - r.arrived;
        // Both stretches are cut to the stay. A stay of 900 s gives 0 to 600 and 300 to 900, which
        // overlap; one of 400 s gives the whole stay twice.
        const double firstEnd = std::min(end, r.arrived + kIncomeWindowSeconds);
        const double lastStart = std::max(r.arrived, end - kIncomeWindowSeconds);
        // Between the samples nearest the stretch's ends: a player away is not sampled, and what
        // the time away paid shows at the next sample.
        auto perMinute = [&](double from, double to, bool laterEnd) {
            const Sample* first = SampleAt(i, from);
            const Sample* last = laterEnd ? SampleAfter(i, to) : SampleAt(i, to);
            // Needs two samples at different times; with fewer there is no span to divide by, and
            // the income is 0.
            return first && last && last->time > first->time
                       ? (last->earned - first->earned) * 60.0 / (last->time - first->time)
                       : 0.0;
        };
        row.push_back(Optional(r.finished));
        row.push_back(Seconds(r.longestWait));
        // A fraction, not a percentage: 300 s of long waits in a stay of 1200 s gives 0.25.
        row.push_back(Number(stay > 0 ? r.longWaits / stay : 0.0));
        row.push_back(std::to_string(r.purchases));
        row.push_back(std::to_string(r.upgrades));
        row.push_back(std::to_string(r.idleUpgrades));
        // The first stretch ends at the first sample after it: for a player away then, the
        // revenue the return pays belongs to it.
        row.push_back(Number(perMinute(r.arrived, firstEnd, true)));
        // Must not look past its end: a sample taken after the finish would bring in later
        // earnings.
        row.push_back(Number(perMinute(lastStart, end, false)));
        rows.push_back(Join(row));
    }
    WriteFile(_folder / "restaurants.csv", RestaurantColumns(), rows);
}

}  // namespace game
