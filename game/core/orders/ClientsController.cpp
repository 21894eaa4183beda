#include "game/core/orders/ClientsController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/orders/AbstractClient.h"
#include "game/ui/AudioController.h"

namespace game {

REGISTER_COMPONENT(ClientsController, engine::Component);

void ClientsController::Fields(engine::FieldVisitor& v, ClientsController& self) { v("_clients", self._clients); }

void ClientsController::ApplyLevelSettings(int maxClientsAtStart, float startMovingSpeed) {
    _maxClientCount = maxClientsAtStart;
    InitializeClients(startMovingSpeed);
}

void ClientsController::InitializeClients(float speed) {
    for (AbstractClient* client : _clients) client->Initialize(speed);
    for (AbstractClient* client : _clientsPool) client->Initialize(speed);
}

std::vector<AbstractClient*> ClientsController::CheckCurrentClientsAmount() const {
    std::vector<AbstractClient*> waiting;
    for (AbstractClient* client : _clients)
        if (client->state == EClientState::pending) waiting.push_back(client);
    return waiting;
}

void ClientsController::SendAway(AbstractClient* client, [[maybe_unused]] const ScalableCurrency& tipRevenue) {
    client->OnPartOfOrderDelivered -=
        engine::Delegate<Resource*, AbstractClient*>(this, &ClientsController::CheckOrderByClient);
    // From now on it no longer counts against the most customers at a time.
    std::erase(_clients, client);
    AudioController::OnNeedToPlayRevenueSound.Invoke();
}

float ClientsController::CalculateClientsFrequency() const {
    if (_clients.empty() || _maxClientCount <= 0) return 1.0f;
    float speeds = 0.0f;
    for (const AbstractClient* client : _clients) speeds += client->movingSpeed();
    const float frequency = speeds / static_cast<float>(_clients.size()) / static_cast<float>(_maxClientCount);
    return frequency == 0.0f ? 1.0f : frequency;
}

void ClientsController::ProceedClientOccupiedWaitingPlace(AbstractClient* client) {
    client->state = EClientState::pending;
    client->OnClientReachedPathEnd -=
        engine::Delegate<AbstractClient*>(this, &ClientsController::ProceedClientOccupiedWaitingPlace);
    OnNewClientAppeared.Invoke();
}

void ClientsController::CheckOrderByClient(Resource* resource, AbstractClient* client) {
    OnClientRecievedResource.Invoke(resource, client);
}

// ---- saved state ------------------------------------------------------------------------

void ClientsController::Save() {
    engine::KeyValueStore& store = engine().store();
    engine::KeyValueStore::Transaction transaction(store);
    store.SetInt(_maxClientsCountPrefName, _maxClientCount);
    store.SetFloat(_clientsMovingSpeedMultiplierPrefName, _movingSpeedMultiplier);
    transaction.Commit();
}

void ClientsController::Load() {
    const engine::KeyValueStore& store = engine().store();
    _maxClientCount = store.GetInt(_maxClientsCountPrefName, _maxClientCount);
    _movingSpeedMultiplier = store.GetFloat(_clientsMovingSpeedMultiplierPrefName, _movingSpeedMultiplier);
}

void ClientsController::ResetSaveables() {
    _maxClientCount = 1;
    _movingSpeedMultiplier = 1.0f;
    engine::KeyValueStore& store = engine().store();
    store.SetInt(_maxClientsCountPrefName, _maxClientCount);
    store.SetFloat(_clientsMovingSpeedMultiplierPrefName, _movingSpeedMultiplier);
}

// ---- lifecycle --------------------------------------------------------------------------

void ClientsController::Start() { Load(); }

void ClientsController::OnDestroy() {
    for (AbstractClient* client : _clients)
        client->OnClientReachedPathEnd -=
            engine::Delegate<AbstractClient*>(this, &ClientsController::ProceedClientOccupiedWaitingPlace);
    Save();
}

}  // namespace game
