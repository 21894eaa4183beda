/*
 * Hands the restaurant's work to chefs and waiters and keeps what nobody can do yet in two queues:
 * orders still to be taken, and items waiting for a chef and a station. Each finished step comes
 * back through the worker's OnTaskFinished, and the task's status decides who does the next one.
 * Start loads the counts and speed multipliers, then wakes, copies or switches off workers to
 * match; the level settings must be applied before that, because loading starts from them. A
 * copied hire stays in a pending list until it has arrived, and only then can it be given work.
 */
#include "game/core/orders/WorkersController.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "game/common/SavedValues.h"
#include "game/core/orders/Chef.h"
#include "game/core/orders/Resource.h"
#include "game/core/orders/TaskManager.h"
#include "game/core/orders/Waiter.h"
#include "game/core/stations/Factory.h"
#include "game/core/stations/ResourceHolder.h"
#include "game/common/AudioEvents.h"
#include "game/common/IPlayableAudioSource.h"
#include "game/world/WayPoint.h"
#include "game/world/ZSorter.h"

namespace game {

REGISTER_COMPONENT(WorkersController, engine::Component);

namespace {
template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// An empty list gives 0, which avoids a division by zero.
template <class T>
float MeanSpeed(const std::vector<T*>& workers) {
    if (workers.empty()) return 0.0f;
    float sum = 0.0f;
    for (const T* worker : workers) sum += worker->movingSpeed();
    return sum / static_cast<float>(workers.size());
}

// The list's order is the priority: with several idle workers the earliest one gets the work.
template <class T>
T* FirstIdling(const std::vector<T*>& workers) {
    for (T* worker : workers)
        if (worker->state() == EWorkerState::idling) return worker;
    return nullptr;
}
}  // namespace

void WorkersController::Fields(engine::FieldVisitor& v, WorkersController& self) {
    v("_chefSpawnPoint", self._chefSpawnPoint);
    v("_walkingSoundAudioSource", self._walkingSoundAudioSource);
    v("_chefs", self._chefs);
    v("_waiters", self._waiters);
}

// Must run before Start, since Load uses the counts as its starting values and multiplies the
// start speeds. A repeated call applies the new values but keeps the existing sound subscription.
void WorkersController::ApplyLevelSettings(int chefCount, int waiterCount, float startChefsSpeed,
                                           float startWaitersSpeed) {
    _chefCount = chefCount;
    _waiterCount = waiterCount;
    _startChefsMovingSpeed = startChefsSpeed;
    _startWaitersMovingSpeed = startWaitersSpeed;
    for (Chef* chef : _chefs) chef->Initialize();
    for (Waiter* waiter : _waiters) waiter->Initialize();
    if (!_soundToggled.Connected())
        _soundToggled = AudioEvents::OnSoundToggled.Connect(this, &WorkersController::ToggleSound);
}

Chef* WorkersController::GetFirstFreeChef() const { return FirstIdling(_chefs); }
Waiter* WorkersController::GetFirstFreeWaiter() const { return FirstIdling(_waiters); }

// "A restaurant with waiters" means one with hired waiters: waiters placed in the scene but not
// hired (a restaurant reached after moving out starts with none) take no orders, so the chefs
// must, or nobody would ever serve the customers.
bool WorkersController::HasWaiters() const { return _waiterCount > 0 && !_waiters.empty(); }

// ---- dispatch ---------------------------------------------------------------------------

void WorkersController::RestartWalkingSound() {
    if (_walkingSoundAudioSource) _walkingSoundAudioSource->Play();
}

// The sound starts before the worker does. If the worker reports a change of movement within the
// call and nobody is moving, the stop then follows the play instead of being undone by it. The two
// methods below keep the same order.
void WorkersController::TakeOrderWithSound(AbstractWorker& worker, TaskInfoPtr info) {
    RestartWalkingSound();
    worker.TakeOrder(std::move(info));
}

void WorkersController::AssembleOrderWithSound(AbstractWorker& worker, TaskInfoPtr info) {
    RestartWalkingSound();
    worker.AssembleOrder(std::move(info));
}

void WorkersController::DeliverOrderWithSound(AbstractWorker& worker, TaskInfoPtr info) {
    RestartWalkingSound();
    worker.DeliverOrder(std::move(info));
}

// Callers reserve the station before they send the chef, so that another search made while the
// chef is still walking does not pick it again.
void WorkersController::Reserve(Factory& factory) { factory.Occupy(); }

// Once waiters are hired, chefs are not asked: with two busy waiters and an idle chef the order
// waits in the queue. Without hired waiters the first idle chef takes it.
void WorkersController::EnqueueTask(TaskInfoPtr info) {
    AbstractWorker* candidate = nullptr;
    if (HasWaiters()) candidate = GetFirstFreeWaiter();
    else candidate = GetFirstFreeChef();
    if (candidate) TakeOrderWithSound(*candidate, std::move(info));
    else _waiterTaskQueue.push_back(std::move(info));
}

// Searches from the oldest task and passes over those whose stations are busy, so a blocked item
// does not hold up the others. With A and B queued and only B's station free, B is taken and A
// stays at the front. The returned task already has its station, and the station is reserved.
TaskInfoPtr WorkersController::TakeChefTaskWithFreeStation() {
    for (auto it = _chefTaskQueue.begin(); it != _chefTaskQueue.end(); ++it) {
        const TaskInfoPtr& task = *it;
        Factory* factory = task->resource ? TaskManager::GetFirstFreeFactoryOfType(task->resource->type()) : nullptr;
        if (!factory) continue;
        // The pointer is copied first because `task` refers to the queue's own element, which the
        // erase destroys.
        TaskInfoPtr taken = task;
        _chefTaskQueue.erase(it);
        taken->factory = factory;
        Reserve(*factory);
        return taken;
    }
    return nullptr;
}

// The status names the step that has just ended, and each case starts the one that follows it.
void WorkersController::ProcessWorkerTaskFinished(TaskInfoPtr info) {
    switch (info->status) {
        case ETaskStatus::orderTaken: {
            Chef* chef = GetFirstFreeChef();
            Factory* factory =
                info->resource ? TaskManager::GetFirstFreeFactoryOfType(info->resource->type()) : nullptr;
            // Both are needed at once. If only one is free nothing is reserved, and the task waits
            // until a chef or a station becomes available.
            if (chef && factory) {
                Reserve(*factory);
                info->factory = factory;
                AssembleOrderWithSound(*chef, info);
            } else {
                _chefTaskQueue.push_back(info);
            }
            // The waiter who has just taken an order is free again: it takes the next order
            // waiting, or customers queued while every waiter was busy would never be served.
            if (HasWaiters() && !_waiterTaskQueue.empty()) {
                if (Waiter* waiter = GetFirstFreeWaiter()) {
                    TaskInfoPtr next = _waiterTaskQueue.front();
                    _waiterTaskQueue.erase(_waiterTaskQueue.begin());
                    TakeOrderWithSound(*waiter, std::move(next));
                }
            }
            break;
        }
        case ETaskStatus::assembling:
            // When every holder is taken the search returns the first one, so a level with holders
            // sets one here in any case. Only a level without holders leaves the field as it was.
            if (ResourceHolder* holder = TaskManager::GetFirstFreeResourceHolder()) info->holder = holder;
            // The chef who made the item carries it.
            if (info->worker) DeliverOrderWithSound(*info->worker, info);
            break;
        case ETaskStatus::deliveringFromHolder: {
            // A free waiter takes over from here; when there is none, the worker already on the
            // task carries the item on.
            Waiter* waiter = GetFirstFreeWaiter();
            if (waiter) info->worker = waiter;
            if (info->worker) DeliverOrderWithSound(*info->worker, info);
            break;
        }
        case ETaskStatus::done:
            // The cast gives null for a waiter or for a task without a worker, and then no queue
            // is looked at.
            if (auto* chef = dynamic_cast<Chef*>(info->worker)) ProcessDeliveryDone(*chef);
            break;
        case ETaskStatus::pending:
        case ETaskStatus::deliveringToEndPoint: break;
    }
}

// Items of orders already taken come before new orders here, while a chef who has just arrived
// checks the orders first, in DequeueTaskOnWorker.
void WorkersController::ProcessDeliveryDone(Chef& chef) {
    if (!_chefTaskQueue.empty()) {
        // Queued items whose stations are all busy wait; the chef does not turn to the orders.
        if (TaskInfoPtr task = TakeChefTaskWithFreeStation()) AssembleOrderWithSound(chef, std::move(task));
        return;
    }
    if (!HasWaiters() && !_waiterTaskQueue.empty()) {
        TaskInfoPtr task = _waiterTaskQueue.front();
        _waiterTaskQueue.erase(_waiterTaskQueue.begin());
        TakeOrderWithSound(chef, std::move(task));
    }
}

// `info` only tells which station is free and what it makes. The task sent to the chef is the
// oldest queued one of that item type, and it receives the station from `info`. Without an idle
// chef or a matching task nothing is reserved.
void WorkersController::DequeueTaskOnResourceType(TaskInfoPtr info) {
    Chef* chef = GetFirstFreeChef();
    if (!chef || !info->resource || !info->factory) return;
    // A station reserved meanwhile is not handed out twice.
    if (info->factory->status() != EFactoryStatus::idling) return;
    const EResourceType type = info->resource->type();
    const auto found = std::find_if(_chefTaskQueue.begin(), _chefTaskQueue.end(), [type](const TaskInfoPtr& task) {
        return task->resource && task->resource->type() == type;
    });
    if (found == _chefTaskQueue.end()) return;
    TaskInfoPtr task = *found;
    _chefTaskQueue.erase(found);
    task->factory = info->factory;
    Reserve(*task->factory);
    AssembleOrderWithSound(*chef, std::move(task));
}

// Orders are left alone when there are hired waiters to take them; the chef then goes straight to
// the items. If no queued item has a free station, the chef stays without work.
void WorkersController::DequeueTaskOnWorker(Chef& chef) {
    if (!_waiterTaskQueue.empty() && !HasWaiters()) {
        TaskInfoPtr task = _waiterTaskQueue.front();
        _waiterTaskQueue.erase(_waiterTaskQueue.begin());
        TakeOrderWithSound(chef, std::move(task));
        return;
    }
    if (!_chefTaskQueue.empty())
        if (TaskInfoPtr task = TakeChefTaskWithFreeStation()) AssembleOrderWithSound(chef, std::move(task));
}

void WorkersController::DequeueTaskOnWorker(Waiter& waiter) {
    if (_waiterTaskQueue.empty()) return;
    TaskInfoPtr task = _waiterTaskQueue.front();
    _waiterTaskQueue.erase(_waiterTaskQueue.begin());
    TakeOrderWithSound(waiter, std::move(task));
}

// ---- sound ------------------------------------------------------------------------------

void WorkersController::CheckWorkerMovingSound() {
    // One audio source serves everybody, so it stops only when nobody moves. Pending hires are
    // asked separately because they are not in the role lists yet; without them, another worker's
    // stop would silence a hire who is still walking in.
    const auto moving = [](const AbstractWorker* worker) { return worker->isMoving(); };
    if (std::any_of(_chefs.begin(), _chefs.end(), moving) || std::any_of(_waiters.begin(), _waiters.end(), moving) ||
        std::any_of(_pendingHires.begin(), _pendingHires.end(), moving))
        return;
    if (_walkingSoundAudioSource) _walkingSoundAudioSource->Stop();
}

void WorkersController::ToggleSound(bool isMuted) {
    if (_walkingSoundAudioSource) _walkingSoundAudioSource->SetMute(isMuted);
}

// ---- hiring -----------------------------------------------------------------------------

void WorkersController::SubscribeToWorker(AbstractWorker& worker) {
    // The map makes the entry on first use. Connecting a worker again replaces these two handles
    // and leaves its arrival handle alone.
    WorkerSubscriptions& subscriptions = _workerSubscriptions[&worker];
    subscriptions.taskFinished = worker.OnTaskFinished.Connect(this, &WorkersController::ProcessWorkerTaskFinished);
    subscriptions.movingStatus = worker.OnMovingStatusChanged.Connect(this, &WorkersController::CheckWorkerMovingSound);
}

void WorkersController::AddChefs(int count) {
    for (int i = 0; i < count; ++i) AddChef();
}

void WorkersController::AddWaiters(int count) {
    for (int i = 0; i < count; ++i) AddWaiter();
}

// The arrival is connected and the hire is listed as pending before the state controller starts.
// An arrival raised during that start would otherwise be missed, or would leave the hire in the
// pending list.
void WorkersController::AddChef() {
    Chef* chef = AddChefInternal();
    if (!chef) return;
    _workerSubscriptions[chef].arrival =
        chef->OnBecameFirstAvaliable.Connect(this, &WorkersController::AddAvaliableChef);
    // A placed chef is in the list from the beginning; only a copy has to wait for its arrival to
    // be added.
    if (!Contains(_chefs, chef)) _pendingHires.push_back(chef);
    chef->InitializeStateController();
    // The count rises only after a successful hire, so a failed one changes and saves nothing. It
    // must not rise earlier, because AddChefInternal uses it as the index of the next placed chef.
    _chefCount += 1;
    Save();
}

// Follows the same order as AddChef, for the same reasons.
void WorkersController::AddWaiter() {
    Waiter* waiter = AddWaiterInternal();
    if (!waiter) return;
    _workerSubscriptions[waiter].arrival =
        waiter->OnBecameFirstAvaliable.Connect(this, &WorkersController::AddAvaliableWaiter);
    if (!Contains(_waiters, waiter)) _pendingHires.push_back(waiter);
    waiter->InitializeStateController();
    _waiterCount += 1;
    Save();
}

Chef* WorkersController::AddChefInternal() {
    // The first _chefCount entries are the hired ones, so the count is also the index of the next
    // chef to wake. With three placed and one hired, _chefs[1] is switched on; with three hired, a
    // copy is made.
    if (_chefCount < static_cast<int>(_chefs.size())) {
        Chef* placed = _chefs[static_cast<std::size_t>(_chefCount)];
        placed->gameObject().SetActive(true);
        return placed;
    }
    if (_chefs.empty()) {
        engine::Log::Error("WorkersController on '" + gameObject().name() +
                           "': no chef is placed in the scene (_chefs), so no chef can be hired");
        return nullptr;
    }
    const Chef* last = _chefs.back();
    engine::GameObject& object = engine().Instantiate(last->gameObject(), last->gameObject().parent());
    Chef* copy = object.GetComponentInChildren<Chef>(true);
    object.transform().localRotation = 0.0f;
    // It appears at the spawn point, at the depth of the chef it copies.
    if (_chefSpawnPoint) copy->SetPosition(_chefSpawnPoint);
    if (ZSorter* sorter = copy->zSorter()) sorter->AddSortable(*copy);
    // Placed chefs are connected in SubscribeToAllWorkersEvents, hired or not. A copy is new and
    // must be connected here, or its finished tasks would never reach the dispatch.
    SubscribeToWorker(*copy);
    copy->Initialize();
    object.SetActive(true);
    return copy;
}

Waiter* WorkersController::AddWaiterInternal() {
    if (_waiterCount < static_cast<int>(_waiters.size())) {
        Waiter* placed = _waiters[static_cast<std::size_t>(_waiterCount)];
        placed->gameObject().SetActive(true);
        return placed;
    }
    if (_waiters.empty()) {
        engine::Log::Error("WorkersController on '" + gameObject().name() +
                           "': no waiter is placed in the scene (_waiters), so no waiter can be hired");
        return nullptr;
    }
    const Waiter* last = _waiters.back();
    engine::GameObject& object = engine().Instantiate(last->gameObject(), last->gameObject().parent());
    Waiter* copy = object.GetComponentInChildren<Waiter>(true);
    object.transform().localRotation = 0.0f;
    // It keeps the position of the waiter it copies, and so its point.
    copy->setCurrentWayPoint(last->currentWayPoint());
    if (ZSorter* sorter = copy->zSorter()) sorter->AddSortable(*copy);
    SubscribeToWorker(*copy);
    copy->Initialize();
    object.SetActive(true);
    return copy;
}

// Runs once for a hire: the arrival handle is dropped first, then the chef moves from the pending
// list to the working one. A placed chef is in that list already, and the check keeps it from
// being added twice.
void WorkersController::AddAvaliableChef(AbstractWorker* worker) {
    _workerSubscriptions[worker].arrival.Reset();
    std::erase(_pendingHires, worker);
    auto* chef = dynamic_cast<Chef*>(worker);
    if (!chef) return;
    if (!Contains(_chefs, chef)) _chefs.push_back(chef);
    // The chef is in the list by now, so listeners that ask this controller for workers can find
    // it. Queued work is handed out after they have been told.
    OnNewAvaliableWorkerAppeared.Invoke();
    DequeueTaskOnWorker(*chef);
}

void WorkersController::AddAvaliableWaiter(AbstractWorker* worker) {
    _workerSubscriptions[worker].arrival.Reset();
    std::erase(_pendingHires, worker);
    auto* waiter = dynamic_cast<Waiter*>(worker);
    if (!waiter) return;
    if (!Contains(_waiters, waiter)) _waiters.push_back(waiter);
    OnNewAvaliableWorkerAppeared.Invoke();
    DequeueTaskOnWorker(*waiter);
}

// Brings the scene in line with the loaded counts, in three groups for each role: placed and hired
// workers are connected and woken, missing ones are copied, and placed ones beyond the count are
// connected but switched off. With a count of 3 and two placed chefs, index 2 gets a copy; with a
// count of 1 and three placed, indexes 1 and 2 are switched off.
void WorkersController::SubscribeToAllWorkersEvents() {
    for (int i = 0; i < _chefCount; ++i) {
        Chef* chef = nullptr;
        if (i < static_cast<int>(_chefs.size())) {
            chef = _chefs[static_cast<std::size_t>(i)];
            SubscribeToWorker(*chef);
        } else {
            chef = AddChefInternal();
            if (!chef) {
                // Without a chef to copy, the count drops to the number that really exist, so that
                // it does not promise workers the list lacks.
                _chefCount = i;
                break;
            }
            // A copy made here joins the list at once, because it was hired earlier and has no
            // arrival to wait for.
            _chefs.push_back(chef);
        }
        // Hired before: back directly in the working state, without the arrival.
        chef->MakeAvaliable();
        chef->gameObject().SetActive(true);
        chef->InitializeStateController();
    }
    // The count is raised to at least 0 before the conversion: a negative one would become a huge
    // unsigned index and the loop would switch nobody off.
    for (std::size_t i = static_cast<std::size_t>(std::max(_chefCount, 0)); i < _chefs.size(); ++i) {
        SubscribeToWorker(*_chefs[i]);
        _chefs[i]->MakeUnavaliable();
        _chefs[i]->gameObject().SetActive(false);
    }

    for (int i = 0; i < _waiterCount; ++i) {
        Waiter* waiter = nullptr;
        if (i < static_cast<int>(_waiters.size())) {
            waiter = _waiters[static_cast<std::size_t>(i)];
            SubscribeToWorker(*waiter);
        } else {
            waiter = AddWaiterInternal();
            if (!waiter) {
                _waiterCount = i;
                break;
            }
            _waiters.push_back(waiter);
        }
        waiter->MakeAvaliable();
        waiter->gameObject().SetActive(true);
        waiter->InitializeStateController();
    }
    for (std::size_t i = static_cast<std::size_t>(std::max(_waiterCount, 0)); i < _waiters.size(); ++i) {
        SubscribeToWorker(*_waiters[i]);
        _waiters[i]->MakeUnavaliable();
        _waiters[i]->gameObject().SetActive(false);
    }
}

// ---- speeds -----------------------------------------------------------------------------

void WorkersController::MultiplyChefsMovingSpeed(float multiplier) {
    // Multipliers add up over calls, but the speed is worked out from the start speed each time.
    // With a start speed of 2, a factor of 1.5 gives 3 and a further factor of 2 gives 6, the same
    // for every chef whatever speed it had before.
    _chefsMovingSpeedMultiplier *= multiplier;
    const float speed = _chefsMovingSpeedMultiplier * _startChefsMovingSpeed;
    for (Chef* chef : _chefs) chef->SetMovingSpeed(speed);
    // A chef still on its way in walks at the new speed too.
    for (AbstractWorker* hire : _pendingHires)
        if (dynamic_cast<Chef*>(hire)) hire->SetMovingSpeed(speed);
    Save();
}

void WorkersController::MultiplyWaitersMovingSpeed(float multiplier) {
    _waitersMovingSpeedMultiplier *= multiplier;
    const float speed = _waitersMovingSpeedMultiplier * _startWaitersMovingSpeed;
    for (Waiter* waiter : _waiters) waiter->SetMovingSpeed(speed);
    // The pending list holds both roles, so the cast picks out the waiters.
    for (AbstractWorker* hire : _pendingHires)
        if (dynamic_cast<Waiter*>(hire)) hire->SetMovingSpeed(speed);
    Save();
}

// The result is the sum of the two roles' means, not one mean over everybody: chefs at 2 and 4 and
// one waiter at 5 give 3 + 5 = 8. Placed workers who are not hired are in the lists and count too.
float WorkersController::CalculateAverageWorkersSpeed() const {
    float speed = MeanSpeed(_chefs);
    if (!_waiters.empty()) speed += MeanSpeed(_waiters);
    return speed;
}

// ---- saved state ------------------------------------------------------------------------

void WorkersController::Save() {
    engine::KeyValueStore& store = engine().store();
    // The four values belong together, so they are written in one transaction.
    engine::KeyValueStore::Transaction transaction(store);
    store.SetInt(_chefCountPrefName, _chefCount);
    store.SetInt(_waiterCountPrefName, _waiterCount);
    store.SetFloat(_chefsMovingSpeedMultiplierPrefName, _chefsMovingSpeedMultiplier);
    store.SetFloat(_waitersMovingSpeedMultiplierPrefName, _waitersMovingSpeedMultiplier);
    transaction.Commit();
}

void WorkersController::Load() {
    const engine::KeyValueStore& store = engine().store();
    // The counts are the level's start counts (kept in the fields) or what hiring made of them;
    // moving out leaves 1 chef and 0 waiters, whatever the next level starts with. Each
    // worker beyond the placed ones is a copy made at start, so the count has a cap.
    _chefCount = SavedValues::ReadInt(store, _chefCountPrefName, _chefCount, std::min(_chefCount, 1),
                                      std::max(_chefCount, kMaxWorkersPerRole));
    // For a start count of 2 the lower bound is min(2, 0) = 0, which lets the 0 left by moving out
    // through.
    _waiterCount = SavedValues::ReadInt(store, _waiterCountPrefName, _waiterCount, std::min(_waiterCount, 0),
                                        std::max(_waiterCount, kMaxWorkersPerRole));
    _chefsMovingSpeedMultiplier = SavedValues::ReadMultiplier(store, _chefsMovingSpeedMultiplierPrefName, 1.0f);
    _waitersMovingSpeedMultiplier = SavedValues::ReadMultiplier(store, _waitersMovingSpeedMultiplierPrefName, 1.0f);
    // A factor of 1 changes no multiplier but applies the loaded ones to the workers. Both calls
    // also save everything, so they must come after all four values are read; an earlier save
    // would overwrite a stored value with the field's old one.
    MultiplyChefsMovingSpeed(1.0f);
    MultiplyWaitersMovingSpeed(1.0f);
}

// The fields are reset along with the store because OnDestroy saves the fields again; resetting
// only the store would bring the old values back. Workers already in the scene are not touched.
void WorkersController::ResetSaveables() {
    _chefCount = 1;
    _waiterCount = 0;
    _chefsMovingSpeedMultiplier = 1.0f;
    _waitersMovingSpeedMultiplier = 1.0f;
    engine::KeyValueStore& store = engine().store();
    store.SetInt(_chefCountPrefName, _chefCount);
    store.SetInt(_waiterCountPrefName, _waiterCount);
    store.SetFloat(_chefsMovingSpeedMultiplierPrefName, _chefsMovingSpeedMultiplier);
    store.SetFloat(_waitersMovingSpeedMultiplierPrefName, _waitersMovingSpeedMultiplier);
}

// ---- lifecycle --------------------------------------------------------------------------

void WorkersController::Start() {
    // The counts must be loaded first, since the next call decides from them who is woken, copied
    // or switched off.
    Load();
    SubscribeToAllWorkersEvents();
}

void WorkersController::OnDestroy() {
    // The subscriptions go first, so that no sound or worker event reaches the controller while it
    // is being taken down. The final save needs only the counts and multipliers, which are still
    // intact.
    _soundToggled.Reset();
    _workerSubscriptions.clear();
    _pendingHires.clear();
    Save();
}

}  // namespace game
