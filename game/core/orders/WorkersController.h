#pragma once
// Owns the restaurant's chefs and waiters and decides who does what. Tasks nobody can take yet
// wait in two first-in-first-out queues: _waiterTaskQueue for orders nobody has taken yet
// (pending) and _chefTaskQueue for taken orders whose item waits for a chef or a free station
// (orderTaken). Each new task and each finished stage goes to the right kind of free worker;
// the controller also hires, applies and saves the workers' numbers and speed multipliers, and
// plays one shared walking sound while anybody walks.
//
// Roles: a waiter takes orders; a chef makes the item at a station and carries it to the
// customer. A restaurant may have no waiters at all; then the chefs also take the orders, and a
// free chef never takes an order while waiters exist.
//
// Hired workers are the first chefCount entries of _chefs (and waiterCount of _waiters);
// placed entries beyond them are inactive until hired. A worker is free while it is idling.
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/core/orders/AbstractWorker.h"

namespace game {

class Chef;
class IPlayableAudioSource;
class Waiter;
class WayPoint;

class WorkersController : public engine::Component {
public:
    static constexpr std::string_view _chefCountPrefName = "chef_count";
    static constexpr std::string_view _waiterCountPrefName = "waiter_count";
    static constexpr std::string_view _chefsMovingSpeedMultiplierPrefName = "chefs_moving_speed_multiplier";
    static constexpr std::string_view _waitersMovingSpeedMultiplierPrefName = "waiters_moving_speed_multiplier";
    // The most chefs, and waiters, a saved count may hold (unless the level starts with more):
    // far beyond what the upgrades hire, well below what would stall the start.
    static constexpr int kMaxWorkersPerRole = 50;

    // A newly hired worker has become available.
    engine::Event<> OnNewAvaliableWorkerAppeared;

    // From the task manager when it is created: the counts and start speeds; every placed
    // worker is prepared as unhired, and the walking sound follows the sound setting.
    void ApplyLevelSettings(int chefCount, int waiterCount, float startChefsSpeed, float startWaitersSpeed);

    // A new pending task: to the first free waiter (to the first free chef in a restaurant
    // without waiters), or to the back of _waiterTaskQueue.
    void EnqueueTask(TaskInfoPtr info);
    // A station of info->resource's type has become free (info->factory): the first queued
    // task of that item goes to the first free chef.
    void DequeueTaskOnResourceType(TaskInfoPtr info);

    Chef* GetFirstFreeChef() const;
    Waiter* GetFirstFreeWaiter() const;

    void AddChefs(int count);
    void AddWaiters(int count);
    // The multipliers multiply up; every worker of the role then walks at multiplier x start speed.
    void MultiplyChefsMovingSpeed(float multiplier);
    void MultiplyWaitersMovingSpeed(float multiplier);
    // Mean chef speed plus, when the restaurant has waiters, mean waiter speed (a sum of the two
    // means); unhired entries count.
    float CalculateAverageWorkersSpeed() const;

    void Save();
    void Load();
    // Moving out: one chef, no waiter and plain speeds in the next restaurant.
    void ResetSaveables();

    int chefCount() const { return _chefCount; }
    int waiterCount() const { return _waiterCount; }
    float startChefsMovingSpeed() const { return _startChefsMovingSpeed; }
    float startWaitersMovingSpeed() const { return _startWaitersMovingSpeed; }
    float chefsMovingSpeedMultiplier() const { return _chefsMovingSpeedMultiplier; }
    float waitersMovingSpeedMultiplier() const { return _waitersMovingSpeedMultiplier; }
    const std::vector<Chef*>& chefs() const { return _chefs; }
    const std::vector<Waiter*>& waiters() const { return _waiters; }
    const std::vector<TaskInfoPtr>& chefTaskQueue() const { return _chefTaskQueue; }
    const std::vector<TaskInfoPtr>& waiterTaskQueue() const { return _waiterTaskQueue; }

    static void Fields(engine::FieldVisitor& v, WorkersController& self);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // Whether the restaurant has hired waiters, who then take every order.
    bool HasWaiters() const;
    void ProcessWorkerTaskFinished(TaskInfoPtr info);
    void ProcessDeliveryDone(Chef& chef);
    void CheckWorkerMovingSound();
    void AddAvaliableChef(AbstractWorker* worker);
    void AddAvaliableWaiter(AbstractWorker* worker);
    void ToggleSound(bool isMuted);

    void TakeOrderWithSound(AbstractWorker& worker, TaskInfoPtr info);
    void AssembleOrderWithSound(AbstractWorker& worker, TaskInfoPtr info);
    void DeliverOrderWithSound(AbstractWorker& worker, TaskInfoPtr info);
    void RestartWalkingSound();
    // Reserving a station: no other chef is given it.
    static void Reserve(Factory& factory);

    void DequeueTaskOnWorker(Chef& chef);
    void DequeueTaskOnWorker(Waiter& waiter);
    // The first task of _chefTaskQueue whose item has a free station, taken out of the queue,
    // with the station reserved and set on it; none when no queued item has one.
    TaskInfoPtr TakeChefTaskWithFreeStation();

    void AddChef();
    void AddWaiter();
    Chef* AddChefInternal();
    Waiter* AddWaiterInternal();
    void SubscribeToAllWorkersEvents();
    void SubscribeToWorker(AbstractWorker& worker);

    // Scene data.
    WayPoint* _chefSpawnPoint = nullptr;
    IPlayableAudioSource* _walkingSoundAudioSource = nullptr;
    std::vector<Chef*> _chefs;
    std::vector<Waiter*> _waiters;

    int _chefCount = 0;
    int _waiterCount = 0;
    float _startChefsMovingSpeed = 0.0f;
    float _startWaitersMovingSpeed = 0.0f;
    float _chefsMovingSpeedMultiplier = 1.0f;
    float _waitersMovingSpeedMultiplier = 1.0f;

    std::vector<TaskInfoPtr> _chefTaskQueue;
    std::vector<TaskInfoPtr> _waiterTaskQueue;

    // Copies hired but not yet available: not in the lists yet, and subscribed all the same.
    std::vector<AbstractWorker*> _pendingHires;
    engine::Subscription _soundToggled;
    // What this controller listens to on each worker it knows, hired or not: finished tasks and
    // walking, and for a new hire its arrival until it becomes available.
    struct WorkerSubscriptions {
        engine::Subscription taskFinished;
        engine::Subscription movingStatus;
        engine::Subscription arrival;
    };
    std::unordered_map<const AbstractWorker*, WorkerSubscriptions> _workerSubscriptions;
};

}  // namespace game
