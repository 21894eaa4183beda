/*
 * Runs the customers' round trip: in from an entrance, to a waiting place, out to an exit and back
 * into a pool for reuse. HandleOffsetTimer brings customers into _clients, SendAway moves them to
 * _leavingClients, and ProceedLeavingWaitingPlace puts them into _clientsPool once they reach the
 * exit. _occupied holds one flag per entry of _clientsWaitingPositions under the same index, and
 * Start has to size it before anyone can arrive. The customer limit and the speed factor are
 * loaded in Start and saved on each upgrade and on destruction.
 */
#include "game/core/orders/ClientsController.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "game/common/SavedValues.h"
#include "game/common/ComponentExtension.h"
#include "game/core/orders/AbstractClient.h"
#include "game/core/orders/Tip.h"
#include "game/economy/CurrencyController.h"
#include "game/common/AudioEvents.h"
#include "game/world/WayPoint.h"
#include "game/world/ZSorter.h"

namespace game {

REGISTER_COMPONENT(ClientsController, engine::Component);

namespace {
// An empty list gives null; otherwise each index from 0 to size - 1 can be drawn.
template <class T>
T* PickUniform(engine::RandomSource& random, const std::vector<T*>& list) {
    if (list.empty()) return nullptr;
    return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
}
}  // namespace

void ClientsController::Fields(engine::FieldVisitor& v, ClientsController& self) {
    // Awake copies this value into _newClientOffset, which the timer compares with, so a change
    // after Awake has no effect.
    v("_startNewClientOffset", self._startNewClientOffset);
    v("_clientTemplate", self._clientTemplate);
    v("_clientsStartPositions", self._clientsStartPositions);
    v("_clientsEndPositions", self._clientsEndPositions);
    v("_clientsWaitingPositions", self._clientsWaitingPositions);
    v("_clients", self._clients);
}

// ---- level settings and queries ---------------------------------------------------------

void ClientsController::ApplyLevelSettings(int maxClientsAtStart, float startMovingSpeed) {
    // Belongs before Start: Load falls back on this count when nothing is saved, and Start applies
    // the saved factor to the speed. A later call would put the plain start values over the loaded
    // ones.
    _maxClientCount = maxClientsAtStart;
    _startMovingSpeed = startMovingSpeed;
    InitializeClients(startMovingSpeed);
}

void ClientsController::InitializeClients(float speed) {
    for (AbstractClient* client : _clients) client->Initialize(speed);
    for (AbstractClient* client : _clientsPool) client->Initialize(speed);
}

// Customers still walking to their place are left out; the others come in the order they entered.
std::vector<AbstractClient*> ClientsController::CheckCurrentClientsAmount() const {
    std::vector<AbstractClient*> waiting;
    for (AbstractClient* client : _clients)
        if (client->state == EClientState::pending) waiting.push_back(client);
    return waiting;
}

// The average speed divided by the customer limit: speeds 2 and 4 with a limit of 6 give 3 / 6 =
// 0.5. Where there is nothing to compute from, or the result is 0, it gives 1.
float ClientsController::CalculateClientsFrequency() const {
    if (_clients.empty() || _maxClientCount <= 0) return 1.0f;
    float speeds = 0.0f;
    for (const AbstractClient* client : _clients) speeds += client->movingSpeed();
    const float frequency = speeds / static_cast<float>(_clients.size()) / static_cast<float>(_maxClientCount);
    return frequency == 0.0f ? 1.0f : frequency;
}

// With a level speed of 2 and a factor of 1.5 this gives 3 however often it is applied. Without a
// level speed it builds on the customer's own speed, so applying it twice to one customer would
// count the factor twice.
float ClientsController::CurrentSpeedFor(const AbstractClient& client) const {
    return _startMovingSpeed.value_or(client.movingSpeed()) * _movingSpeedMultiplier;
}

// ---- arrivals ---------------------------------------------------------------------------

// Counts fixed steps, not seconds. While an arrival is blocked the count keeps growing, so the
// next customer comes on the very step the block ends.
void ClientsController::HandleOffsetTimer() {
    _timer += 1.0f;
    if (_timer < _newClientOffset) return;
    // Only _clients counts here. A customer sent away no longer fills the limit but still holds
    // its place for a while, hence the separate check for a free place.
    if (static_cast<int>(_clients.size()) >= _maxClientCount) return;
    if (!HasFreeWaitingPlace()) return;
    AbstractClient* client = CreateNewClient();
    // The timer is not reset on failure, so the next step tries again; _reportedNoClient keeps the
    // missing-entrance and missing-original errors from being logged on each of those steps.
    if (!client) return;
    _clients.push_back(client);
    _timer = 0.0f;
}

// With no waiting places the list is empty, so nobody ever comes.
bool ClientsController::HasFreeWaitingPlace() const {
    return std::find(_occupied.begin(), _occupied.end(), false) != _occupied.end();
}

AbstractClient* ClientsController::CreateNewClient() {
    engine::RandomSource& random = engine().random();
    // Chosen before the pool is touched, so that a missing entrance does not lose a customer
    // already taken out.
    WayPoint* entrance = PickUniform(random, _clientsStartPositions);
    if (!entrance) {
        if (!_reportedNoClient)
            engine::Log::Error("ClientsController on '" + gameObject().name() +
                               "' has no entrance (_clientsStartPositions); no customer comes");
        _reportedNoClient = true;
        return nullptr;
    }

    AbstractClient* client = nullptr;
    if (!_clientsPool.empty()) {
        const auto index = static_cast<std::size_t>(random.Range(0, static_cast<int>(_clientsPool.size())));
        client = _clientsPool[index];
        // A customer is in one list at a time; left in the pool, it could be drawn again while it
        // walks.
        _clientsPool.erase(_clientsPool.begin() + static_cast<std::ptrdiff_t>(index));
    } else {
        client = CopyClient();
        if (!client) return nullptr;
    }

    ClientSubscriptions& subscriptions = _clientSubscriptions[client];
    subscriptions.delivered = client->OnPartOfOrderDelivered.Connect(this, &ClientsController::CheckOrderByClient);
    subscriptions.arrived =
        client->OnClientReachedPathEnd.Connect(this, &ClientsController::ProceedClientOccupiedWaitingPlace);
    // Has to come before OccupateWaitingPlace: the path to the place is searched from the point
    // recorded here, and a reused customer would otherwise set out from its old exit.
    client->SetPosition(entrance);
    client->SetRandomSkeletonSkin();
    // Hides the bubble a reused customer may still have drawn.
    client->UpdateBubble();
    OccupateWaitingPlace(client);
    return client;
}

// Only when the pool is empty: a copy of an active customer, or of the template when nobody
// is active.
AbstractClient* ClientsController::CopyClient() {
    AbstractClient* original = PickUniform(engine().random(), _clients);
    engine::GameObject* parent = nullptr;
    float speed = 0.0f;
    if (original) {
        parent = _clients.front()->gameObject().parent();
        // An active customer's speed already contains the upgrade factor, so it is taken over as
        // it is; only the template's speed goes through CurrentSpeedFor.
        speed = _clients.front()->movingSpeed();
    } else if (_clientTemplate) {
        original = _clientTemplate;
        parent = _clientTemplate->gameObject().parent();
        speed = CurrentSpeedFor(*_clientTemplate);
    } else {
        if (!_reportedNoClient)
            engine::Log::Error("ClientsController on '" + gameObject().name() +
                               "': no customer to reuse or copy and no _clientTemplate; no customer comes");
        _reportedNoClient = true;
        return nullptr;
    }

    engine::GameObject& copyObject = engine().Instantiate(original->gameObject(), parent);
    auto* copy = copyObject.GetComponent<AbstractClient>();
    if (!copy) {
        engine().Destroy(copyObject);
        engine::Log::Error("ClientsController on '" + gameObject().name() + "': the copy of '" +
                           original->gameObject().name() + "' carries no AbstractClient");
        return nullptr;
    }
    // A template is usually kept switched off; the copy walks.
    copyObject.SetActive(true);
    // The depth search goes through the sorter's list, so without this entry other characters
    // would not sort themselves against the copy.
    if (ZSorter* sorter = copy->zSorter()) sorter->AddSortable(*copy);
    copy->Initialize(speed);
    return copy;
}

// Takes the first free place: with the flags true, false, true it is index 1. The flag is set when
// the walk starts rather than on arrival, so two customers never head for the same place.
void ClientsController::OccupateWaitingPlace(AbstractClient* client) {
    const auto free = std::find(_occupied.begin(), _occupied.end(), false);
    if (free == _occupied.end()) return;
    const auto index = static_cast<std::size_t>(free - _occupied.begin());
    const ClientWaitingPlace& place = _clientsWaitingPositions[index];
    client->workerApproach = place.workerApproach;
    client->GoTo(place.waitingPlace, true);
    _occupied[index] = true;
}

void ClientsController::ProceedClientOccupiedWaitingPlace(AbstractClient* client) {
    // Set before OnNewClientAppeared, so that a listener asking CheckCurrentClientsAmount already
    // finds this customer.
    client->state = EClientState::pending;
    // The same event also reports the end of the walk to the exit; still connected, this handler
    // would make the leaving customer pending again.
    _clientSubscriptions[client].arrived.Reset();
    OnNewClientAppeared.Invoke();
}

void ClientsController::CheckOrderByClient(Resource* resource, AbstractClient* client) {
    OnClientRecievedResource.Invoke(resource, client);
}

// ---- leaving ----------------------------------------------------------------------------

std::optional<std::size_t> ClientsController::PlaceOf(const AbstractClient* client) const {
    // Compares the point the customer stands on or last passed, so the answer holds only until it
    // walks on.
    for (std::size_t i = 0; i < _clientsWaitingPositions.size(); ++i)
        if (_clientsWaitingPositions[i].waitingPlace == client->currentWayPoint()) return i;
    return std::nullopt;
}

void ClientsController::PlayCoinsFx(std::size_t placeIndex) {
    // Also refuses a negative tip index, which turns into a very large number in the cast to
    // size_t.
    if (placeIndex >= _clientsWaitingPositions.size()) return;
    engine::SkeletonAnimation* fx = _clientsWaitingPositions[placeIndex].coinsFx;
    if (!fx) return;
    fx->gameObject().SetActive(true);
    fx->PlayOnce(std::string(_coinAnimationName));
    OnCoinsFxPlayed.Invoke(fx->gameObject().position());
}

// The first half of leaving: it ends the order's bookkeeping and plays the payment, while the
// customer stays put with its place still taken. LeaveWaitingPlace does the rest after
// _idleAnimationDuration.
void ClientsController::SendAway(AbstractClient* client, const ScalableCurrency& tipRevenue) {
    _clientSubscriptions[client].delivered.Reset();
    // From now on it no longer counts against the most customers at a time.
    std::erase(_clients, client);
    // Listed apart so that a speed upgrade during the way out still reaches the customer, and
    // listed once even if it is sent away twice.
    if (std::find(_leavingClients.begin(), _leavingClients.end(), client) == _leavingClients.end())
        _leavingClients.push_back(client);

    const std::optional<std::size_t> index = PlaceOf(client);
    if (index) PlayCoinsFx(*index);
    AudioEvents::OnNeedToPlayRevenueSound.Invoke();
    if (!index) {
        // Orders are only made at a waiting place, so this is a scene or flow fault.
        engine::Log::Error("ClientsController: customer '" + client->gameObject().name() +
                           "' was sent away while not standing on a waiting place");
    } else if (tipRevenue > ScalableCurrency::zero) {
        if (Tip* tip = _clientsWaitingPositions[*index].tip) {
            // A tip still lying there from an earlier customer is raised rather than replaced, so
            // its amount is not lost. A revenue of zero does not touch the tip at all.
            if (tip->active()) {
                tip->IncreaseValue(tipRevenue);
            } else {
                tip->Initialize(TipCurrency{ECurrencyType::coins, tipRevenue});
                tip->ShowTip();
            }
        }
    }
    ComponentExtension::InvokeDelegate(
        *this, [this, client] { LeaveWaitingPlace(client); }, _idleAnimationDuration);
}

void ClientsController::LeaveWaitingPlace(AbstractClient* client) {
    // Looked up before the customer walks off, because its current point changes on the way and
    // the place to free could no longer be found.
    const std::optional<std::size_t> index = PlaceOf(client);
    // Has to precede UpdateBubble: without an order the bubble is hidden only in this state and
    // would otherwise show the heart.
    client->state = EClientState::unavaliable;
    client->UpdateBubble();
    client->workerApproach = nullptr;
    client->GoTo(PickUniform(engine().random(), _clientsEndPositions), true);
    // Freed as the customer sets out, so the next one may come in while this one is still walking
    // to the exit.
    if (index) _occupied[*index] = false;
    _clientSubscriptions[client].leaving =
        client->OnClientReachedPathEnd.Connect(this, &ClientsController::ProceedLeavingWaitingPlace);
}

// It stays at the exit until it is reused.
void ClientsController::ProceedLeavingWaitingPlace(AbstractClient* client) {
    // Its way through the restaurant is over: nothing of it is listened to while it is pooled.
    _clientSubscriptions.erase(client);
    // Otherwise the customer would come back with the animation suffix of its last visit.
    client->ResetAnimationModifier();
    std::erase(_leavingClients, client);
    _clientsPool.push_back(client);
}

// ---- tips -------------------------------------------------------------------------------

void ClientsController::TipPicked(Tip* tip) {
    PlayCoinsFx(static_cast<std::size_t>(tip->waitingPositionIdx()));
    // The money is credited only here, when the tip is picked; SendAway merely lays it on the
    // place.
    CurrencyController::PutCurrency(tip->value().type, tip->value().amount);
}

// Gives each tip the index of its place, which TipPicked uses to find the coin effect. Places
// without a tip keep their number: if only place 1 of three has none, the tips get 0 and 2.
void ClientsController::SubscribeToTips() {
    for (std::size_t i = 0; i < _clientsWaitingPositions.size(); ++i) {
        Tip* tip = _clientsWaitingPositions[i].tip;
        if (!tip) continue;
        _tipSubscriptions.push_back(tip->OnTipPicked.Connect(this, &ClientsController::TipPicked));
        tip->SetPositionIndex(static_cast<int>(i));
    }
}

// ---- upgrades ---------------------------------------------------------------------------

void ClientsController::MultiplyClientsMovingSpeed(float multiplier) {
    // The factor accumulates, 1.5 and then 2 giving 3, and serves customers copied from the
    // template later as well as the next start. The three loops cover customers who exist now,
    // wherever they are in their round.
    _movingSpeedMultiplier *= multiplier;
    for (AbstractClient* client : _clients) client->MultiplyMovingSpeed(multiplier);
    for (AbstractClient* client : _clientsPool) client->MultiplyMovingSpeed(multiplier);
    for (AbstractClient* client : _leavingClients) client->MultiplyMovingSpeed(multiplier);
    Save();
}

void ClientsController::IncreaseMaxClientsCount(int enlargeBy) {
    // Saved at once. If the limit was what held back an arrival, the next customer comes on the
    // next timer step.
    _maxClientCount += enlargeBy;
    Save();
}

// ---- saved state ------------------------------------------------------------------------

void ClientsController::Save() {
    engine::KeyValueStore& store = engine().store();
    // Both values go into one transaction, so the limit and the factor are stored together.
    engine::KeyValueStore::Transaction transaction(store);
    store.SetInt(_maxClientsPrefName, _maxClientCount);
    store.SetFloat(_movingSpeedMultiplierPrefName, _movingSpeedMultiplier);
    transaction.Commit();
}

void ClientsController::Load() {
    // The bounds are widened to include the level's own count: a start count of 3 allows 1 up to
    // the larger of 3 and kMaxClientsCap, and a start count of 0 lowers the bottom to 0.
    const engine::KeyValueStore& store = engine().store();
    // The level's start count (kept in the field) or what the upgrades made of it; moving out
    // leaves 1, whatever the next level starts with.
    _maxClientCount = SavedValues::ReadInt(store, _maxClientsPrefName, _maxClientCount, std::min(_maxClientCount, 1),
                                           std::max(_maxClientCount, kMaxClientsCap));
    _movingSpeedMultiplier = SavedValues::ReadMultiplier(store, _movingSpeedMultiplierPrefName, _movingSpeedMultiplier);
}

void ClientsController::ResetSaveables() {
    // The fields are reset along with the store, because OnDestroy saves the fields and would
    // write the old values back.
    _maxClientCount = 1;
    _movingSpeedMultiplier = 1.0f;
    engine::KeyValueStore& store = engine().store();
    store.SetInt(_maxClientsPrefName, _maxClientCount);
    store.SetFloat(_movingSpeedMultiplierPrefName, _movingSpeedMultiplier);
}

// ---- lifecycle --------------------------------------------------------------------------

void ClientsController::Awake() { _newClientOffset = _startNewClientOffset; }

void ClientsController::Start() {
    // Every place starts free; this has to match the number of places before the first arrival.
    _occupied.assign(_clientsWaitingPositions.size(), false);
    // Comes before the speeds below, which use the loaded factor.
    Load();
    // The saved speed factor holds for every customer, as the workers' factors do.
    for (AbstractClient* client : _clients) client->SetMovingSpeed(CurrentSpeedFor(*client));
    for (AbstractClient* client : _clientsPool) client->SetMovingSpeed(CurrentSpeedFor(*client));
    SubscribeToTips();
    // The restaurant always opens empty: the placed customers wait in the pool.
    WayPoint* entrance = _clientsStartPositions.empty() ? nullptr : _clientsStartPositions.front();
    // Emptying _clients makes the first arrivals come from the pool; copies are made only once it
    // has run out. Without an entrance the customers are pooled where they stand.
    while (!_clients.empty()) {
        AbstractClient* client = _clients.front();
        if (entrance) client->SetPosition(entrance);
        _clientsPool.push_back(client);
        _clients.erase(_clients.begin());
    }
}

void ClientsController::OnDestroy() {
    // Disconnects the handlers first, so that no customer or tip event reaches the controller
    // while it goes away.
    _clientSubscriptions.clear();
    _tipSubscriptions.clear();
    Save();
}

}  // namespace game
