#pragma once
// The hub of one restaurant level. It owns no loop and reacts to events: a customer at its
// waiting place gets a one-item order whose task goes to the workers; a station that becomes
// free gets a queued task of its item; an item that reaches its customer pays the item's price
// of the moment, and a complete order sends the customer away, with a tip by the tip booster's
// chance.
//
// When it is created (before any component of the level starts) it makes the level's settings
// current and applies them, in this order, to the currency controller, the station lines, the
// workers and the customers, initialises the moving-out window, sets the static references to
// the level's controllers and raises OnStaticTaskManagerSet. It subscribes to the controllers'
// events right then too, so that the factories controller's first progress event, raised when
// that controller starts, fills the orderable items before the first customer comes.
//
// There is at most one task manager at a time; the statics refer to the live one and are
// cleared when it is destroyed; they live in the engine's session, so each engine has its own.
// Open orders are not saved: a reloaded level starts without any.
#include <list>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/SessionValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/common/EResourceType.h"
#include "game/common/LevelEvents.h"
#include "game/core/orders/Order.h"
#include "game/core/orders/WeightedRandom.h"
#include "game/common/ScalableCurrency.h"

namespace game {

class AbstractClient;
class ClientsController;
class FactoriesController;
class Factory;
class LevelSettingsProvider;
class Resource;
class ResourceHolder;
class TaskManagerUIProvider;
class WorkersController;

class TaskManager : public engine::Component {
public:
    static constexpr std::string_view _lastOrderIdPrefName = "last_order_id";
    static constexpr int _maxSameResourceCountPerOrder = 1;
    static constexpr int _secPerHour = 3600;

    // The level's controllers can be reached: the static references are set. The same event as
    // LevelEvents::OnStaticTaskManagerSet, which the folders that cannot include this one listen to.
    static inline engine::SessionEvent<>& OnStaticTaskManagerSet = LevelEvents::OnStaticTaskManagerSet;

    // Static access while a level is loaded; absent (null) between levels.
    static Order* GetOrderByClient(const AbstractClient* client);
    static FactoriesController* GetFactoriesController() { return _staticFactoriesController; }
    static WorkersController* GetWorkersController() { return _staticWorkersController; }
    static ClientsController* GetClientsController() { return _staticClientsController; }
    // The first free station of the line that makes `type`, or null.
    static Factory* GetFirstFreeFactoryOfType(EResourceType type);
    // The customer of the first open order that contains `resource`. Throws std::runtime_error
    // "No such a client." when no open order does.
    static AbstractClient* GetFirstClientOfResource(Resource* resource);
    // Null when the level has no holders; else the first free holder, or the first holder when
    // none is free.
    static ResourceHolder* GetFirstFreeResourceHolder();
    // Coins per hour the live level earns on average (zero without a level), for offline income.
    static ScalableCurrency CalculateAverageRevenuePerHour();
    // The open orders, oldest first.
    static const std::list<Order>& orders() { return _orders; }

    // Event handlers.
    void CheckForNewClients();
    void CheckOrderByClient(Resource* resource, AbstractClient* client);
    void CheckOrdersOnResourceType(Factory* factory, Resource* resource);
    void UpdateResourcesInfo(float currentProgress);
    void UpdateResourcesInfo(float currentProgress, Factory* factory, Resource* resource);
    void EnableLevelFinalization();
    // Moving out: the stations', workers' and customers' restaurant-bound state.
    void ResetSaveables();

    void Save();
    void Load();

    int lastOrderId() const { return _lastOrderId; }
    const std::vector<Resource*>& avaliableResources() const { return _avaliableResources; }

    static void Fields(engine::FieldVisitor& v, TaskManager& self);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Order CreateNewOrder(int id, AbstractClient* client);
    void SetTasksToWorkers(const Order& order);
    ScalableCurrency AverageRevenuePerHour() const;
    void Subscribe();
    void CheckSceneReferences() const;

    static inline engine::SessionValue<TaskManager*> _staticTaskManager;
    static inline engine::SessionValue<FactoriesController*> _staticFactoriesController;
    static inline engine::SessionValue<WorkersController*> _staticWorkersController;
    static inline engine::SessionValue<ClientsController*> _staticClientsController;
    static inline engine::SessionValue<std::vector<ResourceHolder*>> _staticResourceHolders;
    // One open order per customer, in the order they were made.
    static inline engine::SessionValue<std::list<Order>> _orders;

    // Scene references.
    LevelSettingsProvider* _levelSettingsProvider = nullptr;
    FactoriesController* _factoriesController = nullptr;
    WorkersController* _workersController = nullptr;
    ClientsController* _clientsController = nullptr;
    std::vector<ResourceHolder*> _resourceHolders;

    TaskManagerUIProvider* _uiProvider = nullptr;
    int _lastOrderId = 0;
    // Made with the engine's random source when the manager is created.
    std::optional<WeightedRandom> _weightedRandom;
    std::vector<Resource*> _avaliableResources;
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
