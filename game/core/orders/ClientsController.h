#pragma once
// Brings customers into the restaurant and sends them out again. On every fixed step it counts
// towards the next arrival; a customer is taken from the pool of idle customers (or copied when
// the pool is empty), placed at an entrance, given a random look and sent to the first free
// waiting place. When it gets there the task manager is told. When the task manager sends it
// away, the place plays its coin effect and shows or grows its tip, and half a second later the
// customer walks to an exit and goes back into the pool. Customers are never destroyed during a
// level. It also keeps the most customers at a time and the customers' speed factor, both
// raised by upgrades and saved.
//
// A customer is in exactly one of: the active list (walking in or waiting), the pool (idle), or
// leaving (from being sent away until it reaches an exit).
//
// Scene fields: "_startNewClientOffset" (fixed steps between two arrivals, default 100),
// "_clientTemplate" (AbstractClient copied when no customer is left to copy),
// "_clientsStartPositions" and "_clientsEndPositions" (WayPoint lists: entrances and exits),
// "_clientsWaitingPositions" (ClientWaitingPlace list, in order) and "_clients" (the customers
// placed in the scene; they go into the pool when the controller starts, so the restaurant
// always opens empty).
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Transform.h"
#include "game/core/orders/ClientWaitingPlace.h"
#include "game/common/ScalableCurrency.h"

namespace game {

class AbstractClient;
class Resource;
class Tip;
class WayPoint;

class ClientsController : public engine::Component {
public:
    static constexpr std::string_view _maxClientsPrefName = "max_clients_count";
    static constexpr std::string_view _movingSpeedMultiplierPrefName = "clients_moving_speed_multiplier";
    // The most customers at once a saved count may allow (unless the level starts with more);
    // the waiting places limit the customers in any case.
    static constexpr int kMaxClientsCap = 100;
    // Seconds between sending a customer away and the customer leaving.
    static constexpr float _idleAnimationDuration = 0.5f;
    static constexpr std::string_view _coinAnimationName = "coin_animation";

    // A customer has reached its waiting place.
    engine::Event<> OnNewClientAppeared;
    // A customer has received an item.
    engine::Event<Resource*, AbstractClient*> OnClientRecievedResource;
    // A place's coin effect has just started playing, at this world position (the effect's);
    // the interface sends coins from there to the coin counter.
    engine::Event<engine::Vec3> OnCoinsFxPlayed;

    // From the task manager when it is created: the most customers at a time, and every
    // customer's walking speed before the saved speed factor (applied when this starts).
    void ApplyLevelSettings(int maxClientsAtStart, float startMovingSpeed);
    // Initialize(speed) on every active customer, then on every pooled one.
    void InitializeClients(float speed);

    // The active customers standing at their waiting places, in list order.
    std::vector<AbstractClient*> CheckCurrentClientsAmount() const;
    // The customer's order is complete: it no longer counts as active, its place plays the coin
    // effect and the revenue sound, a `tipRevenue` above zero is left at the place, and half a
    // second later the customer walks out.
    virtual void SendAway(AbstractClient* client, const ScalableCurrency& tipRevenue);
    // Mean walking speed of the active customers divided by the most customers at a time; 1
    // when nobody is active or the result is 0, so that it can always divide.
    float CalculateClientsFrequency() const;

    // Upgrades. Every customer, also one walking out, walks `multiplier` times faster; the
    // saved factor is the product of all factors so far, so a restart gives the same speed.
    void MultiplyClientsMovingSpeed(float multiplier);
    void IncreaseMaxClientsCount(int enlargeBy);

    // Handlers of the customers' events.
    void ProceedClientOccupiedWaitingPlace(AbstractClient* client);
    void ProceedLeavingWaitingPlace(AbstractClient* client);
    void CheckOrderByClient(Resource* resource, AbstractClient* client);
    void TipPicked(Tip* tip);

    void Save();
    void Load();
    // Moving out: at most one customer and the plain speed in the next restaurant.
    void ResetSaveables();

    const std::vector<AbstractClient*>& clients() const { return _clients; }
    const std::vector<AbstractClient*>& clientsPool() const { return _clientsPool; }
    const std::vector<ClientWaitingPlace>& clientsWaitingPositions() const { return _clientsWaitingPositions; }
    // One flag per waiting place: a customer walks to it, waits at it or is about to leave it.
    const std::vector<bool>& occupied() const { return _occupied; }
    int maxClientCount() const { return _maxClientCount; }
    float movingSpeedMultiplier() const { return _movingSpeedMultiplier; }
    float newClientOffset() const { return _newClientOffset; }
    // Fixed steps since the last arrival.
    float timer() const { return _timer; }

    static void Fields(engine::FieldVisitor& v, ClientsController& self);

protected:
    // For test doubles that bring customers in by hand instead of the arrival step.
    std::vector<AbstractClient*>& activeClients() { return _clients; }
    std::vector<AbstractClient*>& pooledClients() { return _clientsPool; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override { HandleOffsetTimer(); }
    void OnDestroy() override;

private:
    void HandleOffsetTimer();
    // A customer at an entrance on its way to the first free place; null when the scene has no
    // customer to take or copy.
    AbstractClient* CreateNewClient();
    AbstractClient* CopyClient();
    void OccupateWaitingPlace(AbstractClient* client);
    void LeaveWaitingPlace(AbstractClient* client);
    // The waiting place the customer stands on, or none.
    std::optional<std::size_t> PlaceOf(const AbstractClient* client) const;
    bool HasFreeWaitingPlace() const;
    void PlayCoinsFx(std::size_t placeIndex);
    void SubscribeToTips();
    // The level's start speed with the speed factor; a customer's own speed before any settings.
    float CurrentSpeedFor(const AbstractClient& client) const;

    float _startNewClientOffset = 100.0f;
    AbstractClient* _clientTemplate = nullptr;
    std::vector<WayPoint*> _clientsStartPositions;
    std::vector<WayPoint*> _clientsEndPositions;
    std::vector<ClientWaitingPlace> _clientsWaitingPositions;
    // Active customers: walking in or waiting. Until start it holds the customers placed in the scene.
    std::vector<AbstractClient*> _clients;

    int _maxClientCount = 0;
    float _newClientOffset = 100.0f;
    float _timer = 0.0f;
    float _movingSpeedMultiplier = 1.0f;
    // The level's walking speed, once the settings are applied.
    std::optional<float> _startMovingSpeed;
    std::vector<bool> _occupied;
    // Idle customers ready to be reused.
    std::vector<AbstractClient*> _clientsPool;
    // Sent away and not yet at an exit: in neither list, but they still get speed upgrades.
    std::vector<AbstractClient*> _leavingClients;
    // What this controller listens to on a customer, from its arrival until it is back in the
    // pool: its deliveries until it is sent away, reaching its waiting place, then reaching the exit.
    struct ClientSubscriptions {
        engine::Subscription delivered;
        engine::Subscription arrived;
        engine::Subscription leaving;
    };
    std::unordered_map<const AbstractClient*, ClientSubscriptions> _clientSubscriptions;
    std::vector<engine::Subscription> _tipSubscriptions;
    bool _reportedNoClient = false;
};

}  // namespace game
