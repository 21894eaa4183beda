#pragma once
// Brings customers into the restaurant and sends them out again, and keeps the most customers
// at a time and their walking speed (saved, raised by upgrades).
//
// This part holds what the order flow needs: the active customers and the idle pool, the
// level's settings, the customers waiting to be served, a customer's arrival at its waiting
// place (state pending, OnNewClientAppeared), the items customers receive (forwarded as
// OnClientRecievedResource), sending a served customer away, the arrival frequency of the
// revenue estimate, and the saved state. The waiting places with their coin effects and tips,
// the arrival counter on the fixed step, the walk to a place and back out to an exit, and the
// reuse of pooled customers come next; they subscribe a customer's events to
// ProceedClientOccupiedWaitingPlace and CheckOrderByClient when they bring it in, and extend
// SendAway with the place's coin effect, the tip and the walk out.
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/economy/ScalableCurrency.h"

namespace game {

class AbstractClient;
class Resource;

class ClientsController : public engine::Component {
public:
    static constexpr std::string_view _maxClientsCountPrefName = "max_clients_count";
    static constexpr std::string_view _clientsMovingSpeedMultiplierPrefName = "clients_moving_speed_multiplier";

    // A customer has reached its waiting place.
    engine::Event<> OnNewClientAppeared;
    // A customer has received an item.
    engine::Event<Resource*, AbstractClient*> OnClientRecievedResource;

    // From the task manager when it is created: the most customers at a time, and every
    // customer's walking speed.
    void ApplyLevelSettings(int maxClientsAtStart, float startMovingSpeed);
    // Initialize(speed) on every active customer, then on every pooled one.
    void InitializeClients(float speed);

    // The active customers standing at their waiting places, in list order.
    std::vector<AbstractClient*> CheckCurrentClientsAmount() const;
    // The customer's order is complete: it no longer counts as active, and the revenue sound
    // plays. `tipRevenue` is what the customer leaves at its place (zero for none).
    virtual void SendAway(AbstractClient* client, const ScalableCurrency& tipRevenue);
    // Mean walking speed of the active customers divided by the most customers at a time; 1
    // when nobody is active or the result is 0, so that it can always divide.
    float CalculateClientsFrequency() const;

    // Arrival at the waiting place: the customer waits for its order to be taken.
    void ProceedClientOccupiedWaitingPlace(AbstractClient* client);
    // An item reached a customer.
    void CheckOrderByClient(Resource* resource, AbstractClient* client);

    void Save();
    void Load();
    // Moving out: at most one customer and the plain speed in the next restaurant.
    void ResetSaveables();

    const std::vector<AbstractClient*>& clients() const { return _clients; }
    const std::vector<AbstractClient*>& clientsPool() const { return _clientsPool; }
    int maxClientCount() const { return _maxClientCount; }
    float movingSpeedMultiplier() const { return _movingSpeedMultiplier; }

    static void Fields(engine::FieldVisitor& v, ClientsController& self);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Active customers: walking in or waiting. Until start it holds the customers placed in the scene.
    std::vector<AbstractClient*> _clients;
    // Idle customers ready to be reused.
    std::vector<AbstractClient*> _clientsPool;
    int _maxClientCount = 0;
    float _movingSpeedMultiplier = 1.0f;
};

}  // namespace game
