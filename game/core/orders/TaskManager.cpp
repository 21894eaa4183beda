/*
 * Turns waiting customers into orders, orders into one task per unit, and deliveries into coins
 * and perhaps a tip. Arrivals, deliveries and station changes reach it as events: an arrival
 * queues tasks with the workers controller, a vacant station prompts that controller to take up a
 * matching task, and a delivery shrinks the order until the customer is sent away. Other code
 * reaches the open orders and the controllers through static members, which are set in `Awake` and
 * let go of in `OnDestroy`. `Awake` applies the level settings first, then sets those members,
 * then connects the handlers.
 */
#include "game/core/orders/TaskManager.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "game/common/SavedValues.h"
#include "game/common/LevelEvents.h"
#include "game/common/LevelQueries.h"
#include "game/config/DLevelSettings.h"
#include "game/config/LevelSettingsProvider.h"
#include "game/core/orders/AbstractClient.h"
#include "game/core/orders/ClientsController.h"
#include "game/core/orders/Resource.h"
#include "game/core/orders/TaskInfo.h"
#include "game/core/orders/TaskManagerUIProvider.h"
#include "game/core/orders/WorkersController.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/Factory.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/core/stations/ResourceHolder.h"
#include "game/economy/CurrencyController.h"

namespace game {

REGISTER_COMPONENT(TaskManager, engine::Component);

namespace {
// The currency controller's offline income asks for the level's revenue without including core.
[[maybe_unused]] const bool kRevenueAnswered =
    (LevelQueries::averageRevenuePerHour = &TaskManager::CalculateAverageRevenuePerHour, true);
}  // namespace

void TaskManager::Fields(engine::FieldVisitor& v, TaskManager& self) {
    v("_levelSettingsProvider", self._levelSettingsProvider);
    v("_factoriesController", self._factoriesController);
    v("_workersController", self._workersController);
    v("_clientsController", self._clientsController);
    v("_resourceHolders", self._resourceHolders);
}

// ---- static access ----------------------------------------------------------------------

Order* TaskManager::GetOrderByClient(const AbstractClient* client) {
    // The orders sit in a linked list, so the returned pointer stays good while other orders come
    // and go, until this customer's own order is erased.
    std::list<Order>& orders = *_orders;
    const auto found =
        std::find_if(orders.begin(), orders.end(), [client](const Order& order) { return order.client() == client; });
    return found != orders.end() ? &*found : nullptr;
}

Factory* TaskManager::GetFirstFreeFactoryOfType(EResourceType type) {
    return _staticFactoriesController ? _staticFactoriesController->GetFirstFreeFactoryOfType(type) : nullptr;
}

AbstractClient* TaskManager::GetFirstClientOfResource(Resource* resource) {
    // New orders go to the back, so the oldest match wins. `contains` matches by type and price,
    // not by address. Unlike `GetOrderByClient`, finding nothing throws instead of giving null.
    for (const Order& order : *_orders)
        if (order.content().contains(resource)) return order.client();
    throw std::runtime_error("No such a client.");
}

ResourceHolder* TaskManager::GetFirstFreeResourceHolder() {
    if (_staticResourceHolders->empty()) return nullptr;
    for (ResourceHolder* holder : *_staticResourceHolders)
        if (holder && holder->status() == EResourceHolderStatus::free) return holder;
    // With no holder free the first one is handed out anyway, so the caller may get a busy holder.
    return _staticResourceHolders->front();
}

ScalableCurrency TaskManager::CalculateAverageRevenuePerHour() {
    // Answers zero while no manager is awake, as the offline income may ask through a plain
    // function pointer.
    return _staticTaskManager ? _staticTaskManager->AverageRevenuePerHour() : ScalableCurrency::zero;
}

ScalableCurrency TaskManager::AverageRevenuePerHour() const {
    const float speed = _workersController->CalculateAverageWorkersSpeed();
    // This is 1 rather than 0 when nobody is active, so it needs no check before the division
    // below.
    const float frequency = _clientsController->CalculateClientsFrequency();
    ScalableCurrency total = ScalableCurrency::zero;
    for (const FactoryHandler* line : _factoriesController->GetAllFactoryHandlers()) {
        if (line->status() != EFactoryHandlerStatus::opened) continue;
        // Items the line makes in an hour: with a production time of 2 and 3 available stations,
        // `_secPerHour` / 2 * 3.
        const float factor = static_cast<float>(_secPerHour) / line->productionTime() *
                             static_cast<float>(line->GetAvaliableFactoriesCount());
        // In exactly this order; a zero speed or production time makes the line's share zero.
        total = total + line->producedResource().price() * factor / speed / frequency;
    }
    return total;
}

// ---- orders -----------------------------------------------------------------------------

void TaskManager::CheckForNewClients() {
    // The arrival event doesn't say who came, so every customer standing at a place is looked at;
    // the order lookup keeps one who already has an order from getting a second.
    for (AbstractClient* client : _clientsController->CheckCurrentClientsAmount()) {
        if (GetOrderByClient(client)) continue;
        const int id = _lastOrderId;
        // Ids start again from 0 rather than overflow.
        _lastOrderId = id == std::numeric_limits<int>::max() ? 0 : id + 1;
        // The order is stored before its tasks are queued, so a lookup by customer finds it as
        // soon as the workers controller knows of them.
        _orders->push_back(CreateNewOrder(id, client));
        SetTasksToWorkers(_orders->back());
    }
}

Order TaskManager::CreateNewOrder(int id, AbstractClient* client) {
    if (_avaliableResources.empty())
        throw std::logic_error("TaskManager on '" + gameObject().name() + "': customer '" +
                               client->gameObject().name() +
                               "' came, but the restaurant offers nothing to order (it has no station line)");
    Resource* item = _weightedRandom->WeightedRandomFunc<Resource*>(
        _avaliableResources, [](Resource* const& resource) { return resource->weight(); });
    const int count = engine().random().Range(1, _maxSameResourceCountPerOrder + 1);
    Order::Content content;
    // An order holds a single kind of item; wanting several only raises the count of this one
    // entry.
    content.emplace(item, count);
    engine::Log::Debug(client->gameObject().name() + " " + std::string(ToString(item->type())));
    return Order(id, client, std::move(content));
}

void TaskManager::SetTasksToWorkers(const Order& order) {
    // Three coffees become three pending tasks without a worker, each delivered on its own and
    // each taking 1 off the order.
    for (const auto& [item, count] : order.content())
        for (int unit = 0; unit < count; ++unit)
            _workersController->EnqueueTask(std::make_shared<TaskInfo>(item, nullptr, order.client()));
}

void TaskManager::CheckOrdersOnResourceType(Factory* factory, Resource* resource) {
    if (!factory || !resource) return;
    for (const Order& order : *_orders) {
        for (const auto& [item, count] : order.content()) {
            // Only the type is compared, so the order's item needn't have the same price as the
            // station's.
            if (item->type() != resource->type()) continue;
            // A carrier of the station and the item type: the workers controller takes the
            // matching task from its own queue.
            auto carrier = std::make_shared<TaskInfo>(resource, nullptr, order.client());
            carrier->factory = factory;
            _workersController->DequeueTaskOnResourceType(std::move(carrier));
            // The first match in the oldest order ends the search, so one call asks for at most
            // one task for this station.
            return;
        }
    }
}

void TaskManager::CheckOrderByClient(Resource* resource, AbstractClient* client) {
    std::list<Order>& orders = *_orders;
    const auto found =
        std::find_if(orders.begin(), orders.end(), [client](const Order& order) { return order.client() == client; });
    if (found == orders.end())
        throw std::logic_error("TaskManager: customer '" + (client ? client->gameObject().name() : std::string("?")) +
                               "' received an item but has no open order");
    // Throws when the item isn't in the order, which must happen before any coins are paid.
    found->AcceptResource(resource);
    CurrencyController::PutCurrency(ECurrencyType::coins, resource->price());
    if (!found->content().empty()) return;
    // `found` is invalid from here on, so the code below works with `client` and `resource` only.
    orders.erase(found);

    // The booster's chance is a percentage: 25 becomes 0.25.
    const float chance = LevelQueries::TipBoosterChance() * 0.01f;
    // The tip equals one unit of the last item delivered, not the whole order: 3 coffees at 5
    // bring 15 coins and, with luck, a tip of 5.
    const ScalableCurrency tip =
        _weightedRandom->WeightedRandomFunc(chance) ? resource->price() : ScalableCurrency::zero;
    _clientsController->SendAway(client, tip);
}

// ---- stations and progress --------------------------------------------------------------

void TaskManager::UpdateResourcesInfo(float currentProgress) {
    // The list is replaced as a whole, so the next order chooses from the current offer; open
    // orders keep the items they have.
    _avaliableResources = _factoriesController->GetAvaliableResources();
    if (_uiProvider) _uiProvider->UpdateProgress(currentProgress);
}

void TaskManager::UpdateResourcesInfo(float currentProgress, Factory* factory, Resource* resource) {
    UpdateResourcesInfo(currentProgress);
    // The refresh above happens in any case; only the search for a waiting order needs both a
    // station and an item.
    if (factory && resource) CheckOrdersOnResourceType(factory, resource);
}

void TaskManager::EnableLevelFinalization() {
    if (_uiProvider) _uiProvider->EnableExpansionButton();
}

// ---- saved state ------------------------------------------------------------------------

void TaskManager::Save() { engine().store().SetInt(_lastOrderIdPrefName, _lastOrderId); }

void TaskManager::Load() {
    _lastOrderId = SavedValues::ReadInt(engine().store(), _lastOrderIdPrefName, 0, 0, std::numeric_limits<int>::max());
}

// Runs when the expansion event is raised. `_lastOrderId` isn't touched here, so ids go on
// counting.
void TaskManager::ResetSaveables() {
    _factoriesController->ResetSaveables();
    _workersController->ResetSaveables();
    _clientsController->ResetSaveables();
}

// ---- lifecycle --------------------------------------------------------------------------

void TaskManager::CheckSceneReferences() const {
    const auto require = [this](const void* reference, const char* field) {
        if (!reference)
            throw std::runtime_error("TaskManager on '" + gameObject().name() + "': the scene reference " + field +
                                     " is not set");
    };
    // `_resourceHolders` isn't required, since with an empty list `GetFirstFreeResourceHolder`
    // gives null and items are delivered directly. The interface provider is looked up later and
    // may be absent too.
    require(_levelSettingsProvider, "_levelSettingsProvider");
    require(_factoriesController, "_factoriesController");
    require(_workersController, "_workersController");
    require(_clientsController, "_clientsController");
}

void TaskManager::Awake() {
    // Has to come first, because everything below uses these references without checking them
    // again.
    CheckSceneReferences();
    // The settings are read through a static accessor, so this level's provider must put its own
    // in place before they are asked for.
    _levelSettingsProvider->SetSettings();
    const DLevelSettings* settings = LevelSettingsProvider::currentSettings();
    if (!settings)
        throw std::runtime_error("TaskManager on '" + gameObject().name() + "': the level settings provider '" +
                                 _levelSettingsProvider->gameObject().name() +
                                 "' has no level settings (_levelSettings)");
    _uiProvider = engine().FindObjectOfType<TaskManagerUIProvider>(true);
    // Both the choice of an item and the tip draw from this, so it must exist before the first
    // customer is served.
    _weightedRandom.emplace(engine().random());

    CurrencyController::ApplyLevelSettings(settings->visibleCurrencies(), settings->currenciesStartValues());
    // Comes before `GetFactoriesMaxLevel` is asked below, so that the answer reflects this level's
    // stations.
    _factoriesController->ApplyFactoriesSettings(settings->factoriesSettings());
    _workersController->ApplyLevelSettings(settings->chefsStartCount(), settings->waitersStartCount(),
                                           settings->startChefsMovingSpeed(), settings->startWaitersMovingSpeed());
    _clientsController->ApplyLevelSettings(settings->maxClientsAtStart(), settings->clientsStartMovingSpeed());
    if (_uiProvider)
        _uiProvider->InitializeMovingOutWindow(settings->restaurantName(), settings->nextRestaurantName(),
                                               _factoriesController->GetFactoriesMaxLevel());

    // A manager that awakes while another still exists takes over the static members; `OnDestroy`
    // relies on this line to tell which one owns them.
    _staticTaskManager = this;
    _staticFactoriesController = _factoriesController;
    _staticWorkersController = _workersController;
    _staticClientsController = _clientsController;
    _staticResourceHolders = _resourceHolders;
    // Before any component starts: the factories controller's first progress event, raised when
    // it starts, must find this manager listening.
    Subscribe();
    // Raised last, so that a listener finds the static members set and the handlers connected.
    OnStaticTaskManagerSet.Invoke();
}

void TaskManager::Subscribe() {
    // Connecting twice would run each handler twice, and a single delivery would then be taken off
    // the order and paid for twice.
    if (!_subscriptions.empty()) return;
    _subscriptions.push_back(
        _clientsController->OnClientRecievedResource.Connect(this, &TaskManager::CheckOrderByClient));
    _subscriptions.push_back(_clientsController->OnNewClientAppeared.Connect(this, &TaskManager::CheckForNewClients));
    // `UpdateResourcesInfo` is overloaded; the cast picks the version whose parameters fit the
    // event, here the progress alone.
    _subscriptions.push_back(_factoriesController->OnAnyFactoryUpgraded.Connect(
        this, static_cast<void (TaskManager::*)(float)>(&TaskManager::UpdateResourcesInfo)));
    _subscriptions.push_back(
        _factoriesController->OnAnyFactoryVacant.Connect(this, &TaskManager::CheckOrdersOnResourceType));
    _subscriptions.push_back(_factoriesController->OnAnyFactoryOpened.Connect(
        this, static_cast<void (TaskManager::*)(float, Factory*, Resource*)>(&TaskManager::UpdateResourcesInfo)));
    _subscriptions.push_back(
        _factoriesController->OnAllFactoriesReachedMaxLevel.Connect(this, &TaskManager::EnableLevelFinalization));
    _subscriptions.push_back(LevelEvents::OnExpanse.Connect(this, &TaskManager::ResetSaveables));
}

void TaskManager::OnDestroy() {
    // If a newer manager has already taken over, its static members and orders must survive the
    // end of this one.
    if (_staticTaskManager == this) {
        _staticTaskManager = nullptr;
        _staticFactoriesController = nullptr;
        _staticWorkersController = nullptr;
        _staticClientsController = nullptr;
        _staticResourceHolders->clear();
        _orders->clear();
    }
    _subscriptions.clear();  // its handlers need the orders and controllers let go of here
}

}  // namespace game
