#pragma once
// What a headless autoplay run records for tuning the balance (`--report DIR`):
//   - timeline.csv, a row every 10 s of the run's time while the game runs: the balance and
//     what made it, income, the next price and when it is affordable, the staff, the customer
//     limit and each line's level;
//   - purchases.csv, a row per purchase: its kind (open, upgrade, affector, booster), line,
//     level, price, the balance before, the wait since the restaurant's last purchase, and the
//     open lines' capacity per minute before and after;
//   - restaurants.csv, a row per restaurant reached: when its first upgrade came, when each line
//     opened, when every line reached its maximum, the longest wait between purchases, the share
//     of its time spent in waits over a minute, the upgrades that changed nothing, and the income
//     of its first and last ten minutes.
// The run's time goes on across launches: a player who checks in now and then is away between
// them (`Away`), and those waits count.
//
// It watches the game as a player's summary does: through the balance events and the running
// restaurant's controllers, never private state. A purchase is a withdrawal; what it bought is
// found after the step by comparing the lines, the shown upgrade cards and the boosters' levels
// with how they were after the last purchase (they change only by purchases).
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Subscription.h"
#include "game/common/ECurrencyType.h"
#include "game/common/EResourceType.h"
#include "game/common/ScalableCurrency.h"

namespace engine {
class Engine;
}

namespace game {

class AbstractClient;
class ClientsController;
class Resource;

class SimulatorReport {
public:
    static constexpr double kSampleSeconds = 10.0;
    // Waits longer than this count as time spent waiting.
    static constexpr double kLongWaitSeconds = 60.0;
    // The income of a restaurant's first and last stretch of this length (between the samples
    // nearest its ends).
    static constexpr double kIncomeWindowSeconds = 600.0;

    // Makes the folder when missing; throws std::runtime_error when it cannot.
    explicit SimulatorReport(std::filesystem::path folder);

    // Follows the engine now live; Detach before the engine goes.
    void Attach(engine::Engine& engine);
    void Detach();
    // After each fixed step of `seconds` of play.
    void AfterStep(double seconds);
    // The player is away for `seconds`; the game does not run meanwhile.
    void Away(double seconds);
    // Writes the three files into the folder (made when missing); throws std::runtime_error
    // naming the file that could not be written.
    void Write() const;

    double runSeconds() const { return _time; }
    static const std::vector<std::string>& TimelineColumns();
    static const std::vector<std::string>& PurchaseColumns();
    static const std::vector<std::string>& RestaurantColumns();

private:
    struct LineState {
        EResourceType type = EResourceType::coffee;
        bool opened = false;
        int level = 0;
        int maxLevel = 0;
        ScalableCurrency price;
        float productionTime = 0.0f;
        int stations = 0;
    };
    struct Snapshot {
        std::vector<LineState> lines;
        std::vector<std::string> shownAffectors;
        std::map<std::string, int> boosterLevels;
    };
    struct Pending {
        ECurrencyType currency = ECurrencyType::coins;
        ScalableCurrency price;
        ScalableCurrency before;
    };
    struct Restaurant {
        std::string scene;
        double arrived = 0;
        std::optional<double> firstUpgrade;
        std::map<EResourceType, double> opened;
        std::optional<double> finished;
        double lastPurchase = 0;
        double longestWait = 0;
        double longWaits = 0;  // seconds in waits over kLongWaitSeconds
        int upgrades = 0;
        int idleUpgrades = 0;  // upgrades that changed neither price, time nor stations
        int purchases = 0;
    };
    struct Sample {
        double time;
        std::size_t restaurant;
        double earned;
    };

    void RestaurantSet();
    void LeaveRestaurant();
    void CountPut(ECurrencyType type, ScalableCurrency balance);
    void CountWithdrawal(ECurrencyType type, ScalableCurrency balance);
    void CountDelivery(Resource* resource, AbstractClient* client);
    Snapshot TakeSnapshot() const;
    void ResolvePurchase();
    void TakeSample();
    static double CapacityPerMinute(const Snapshot& snapshot);
    // The restaurant's last sample at or before `time`, if any.
    const Sample* SampleAt(std::size_t restaurant, double time) const;
    // Its first sample at or after `time`, or else its last one before.
    const Sample* SampleAfter(std::size_t restaurant, double time) const;
    std::optional<ScalableCurrency> NextPrice() const;

    std::filesystem::path _folder;
    engine::Engine* _engine = nullptr;
    std::vector<engine::Subscription> _subscriptions;
    ClientsController* _countingDeliveries = nullptr;
    engine::Subscription _deliveries;

    double _time = 0;  // of the whole run, play and time away
    double _nextSample = 0;
    bool _counting = false;  // in a restaurant, its balance known
    bool _snapshotStale = true;
    Snapshot _snapshot;
    std::vector<Pending> _pending;
    ScalableCurrency _coinsAtStart;
    ScalableCurrency _earned;
    ScalableCurrency _spent;
    ScalableCurrency _lastCoins;
    ScalableCurrency _lastGems;
    std::int64_t _served = 0;
    std::vector<Restaurant> _restaurants;
    std::vector<Sample> _samples;
    std::vector<std::string> _timeline;
    std::vector<std::string> _purchases;
};

}  // namespace game
