/*
 * Drives a worker from hiring through the stages of a task. TakeOrder, AssembleOrder and
 * DeliverOrder each set the worker's state, store the task in _currTask and start a walk; when the
 * walk ends, ProceedPathEndReached uses that state to decide what happens next. At a station the
 * worker waits for the factory's event, while a routine fills the round bar. OnTaskFinished is
 * raised after each of order taking, assembling and final delivery, and its listeners may give the
 * worker the next stage from inside the call.
 */
#include "game/core/orders/AbstractWorker.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/orders/AbstractClient.h"
#include "game/core/orders/IRoundBar.h"
#include "game/core/stations/Factory.h"
#include "game/core/stations/ResourceHolder.h"
#include "game/world/StateController.h"
#include "game/world/WayPoint.h"

namespace game {

REGISTER_COMPONENT(AbstractWorker, BaseCharacter);

namespace {
// The first connected point is the one used as an object's approach; a null object or one without
// points gives null.
WayPoint* FirstPointOf(const BaseObject* object) {
    return object && !object->connectedWayPoints().empty() ? object->connectedWayPoints().front() : nullptr;
}
}  // namespace

void AbstractWorker::Fields(engine::FieldVisitor& v, AbstractWorker& self) {
    v("_roundBarFill", self._roundBarFill);
    v("_stateController", self._stateController);
}

// ---- hiring and availability ------------------------------------------------------------

void AbstractWorker::Initialize() {
    // Subscribed before the state is changed below, so that a change to _workingState is heard.
    SubscribeToStates();
    _state = EWorkerState::unavaliable;
    ShowRoundBar(false);
    if (!_stateController) return;
    _stateController->SetCustomStartState(_hiredStartState);
    _stateController->ChangeState(_hiredStartState);
}

void AbstractWorker::MakeAvaliable() {
    _state = EWorkerState::idling;
    SetIdleAnimation();
    _currTask.reset();
    ShowRoundBar(false);
    // When the change to _workingState itself led here, the controller is already in that state
    // and must not be switched again.
    if (!_stateController || _stateController->currentState() == static_cast<unsigned>(_workingState)) return;
    // Dropped before the switch, so making a worker available directly does not raise
    // OnBecameFirstAvaliable.
    _stateChanged.Reset();
    _stateController->SetCustomStartState(_workingState);
    _stateController->ChangeState(_workingState);
}

void AbstractWorker::InitializeStateController() {
    if (_stateController) _stateController->CustomStart();
}

// Ignores changes to other states. On reaching _workingState it makes the worker available, then
// unsubscribes before telling listeners, so the event is raised once per subscription.
void AbstractWorker::StateControllerStateChanged() {
    if (!_stateController || _stateController->currentState() != static_cast<unsigned>(_workingState)) return;
    MakeAvaliable();
    _stateChanged.Reset();
    OnBecameFirstAvaliable.Invoke(this);
}

void AbstractWorker::SubscribeToStates() {
    if (_stateChanged.Connected() || !_stateController) return;
    _stateChanged = _stateController->OnStateChanged.Connect(this, &AbstractWorker::StateControllerStateChanged);
}

// A click counts only while the controller is in _tapState; at other times it does nothing.
void AbstractWorker::OnMouseClick() {
    if (_stateController && _stateController->currentState() == static_cast<unsigned>(_tapState))
        _stateController->ChangeState(-1);
}

// ---- stages -----------------------------------------------------------------------------

void AbstractWorker::GoToWithSound(WayPoint* wayPoint, bool toEnd) {
    GoTo(wayPoint, toEnd);
    _isMoving = true;
    OnMovingStatusChanged.Invoke();
}

// The task's status is left alone here and becomes orderTaken only when the worker reaches the
// customer.
void AbstractWorker::TakeOrder(TaskInfoPtr info) {
    _state = EWorkerState::takingOrder;
    info->worker = this;
    _currTask = info;
    GoToWithSound(info->client ? info->client->workerApproach : nullptr, true);
}

void AbstractWorker::AssembleOrder(TaskInfoPtr info) {
    _state = EWorkerState::assembling;
    info->status = ETaskStatus::assembling;
    info->worker = this;
    _currTask = info;
    GoToWithSound(FirstPointOf(info->factory), false);
}

void AbstractWorker::DeliverOrder(TaskInfoPtr info) {
    // A task with a holder goes there first; without one the worker heads straight for the
    // customer's approach point, or gets a null target if there is no customer.
    WayPoint* target = nullptr;
    if (info->holder) {
        _state = EWorkerState::deliveringFromHolder;
        info->status = ETaskStatus::deliveringFromHolder;
        target = FirstPointOf(info->holder);
    } else {
        _state = EWorkerState::deliveringToEndPoint;
        info->status = ETaskStatus::deliveringToEndPoint;
        target = info->client ? info->client->workerApproach : nullptr;
    }
    GoToWithSound(target, true);
    _currTask = info;
    OnStartDelivering.Invoke(info);
}

void AbstractWorker::ProceedPathEndReached(WayPoint*) {
    // Cleared before the task check, so listeners hear that the walk is over even when the worker
    // has no task.
    _isMoving = false;
    OnMovingStatusChanged.Invoke();
    // The task is held here: the handlers below may hand this worker its next stage.
    const TaskInfoPtr task = _currTask;
    if (!task) return;
    switch (_state) {
        case EWorkerState::takingOrder:
            task->status = ETaskStatus::orderTaken;
            // The worker is idle and detached from the task before OnTaskFinished is raised, so a
            // listener can assign it again at once. Nothing after the call may overwrite that new
            // assignment.
            _state = EWorkerState::idling;
            task->worker = nullptr;
            if (task->client) {
                task->client->UpdateBubble();
                task->client->GiveVoice();
            }
            OnTaskFinished.Invoke(task);
            break;
        case EWorkerState::assembling: {
            task->status = ETaskStatus::assembling;
            Factory* factory = task->factory;
            if (!factory) {
                engine::Log::Error("Worker '" + gameObject().name() + "' reached a station for a task without one");
                break;
            }
            // Must come before StartCreatingResource: an item that is ready inside that call would
            // otherwise go unheard.
            _factoryReady = factory->OnResourceReady.Connect(this, &AbstractWorker::ProceedFactoryResourceReady);
            factory->StartCreatingResource();
            // A station that takes no time has the item ready inside the call above, and this
            // worker may already be on its way with it: then there is nothing to show here.
            if (_currTask != task || task->factory != factory) break;
            if (WayPoint* point = FirstPointOf(factory)) SetInteractAnimation(ChooseAngle(*point));
            StartRoutine(ProceedRoundBar());
            break;
        }
        case EWorkerState::deliveringFromHolder:
            // A holder is a stop on the way: the item goes on from it to its customer.
            task->holder = nullptr;
            task->worker = this;
            DeliverOrder(task);
            break;
        case EWorkerState::deliveringToEndPoint:
            _state = EWorkerState::idling;
            task->holder = nullptr;
            // The customer needs the resource pointer for its animation and event, so it is handed
            // over before the task lets go of it.
            if (task->client) task->client->RecieveOrder(task->resource);
            task->resource = nullptr;
            task->status = ETaskStatus::done;
            OnTaskFinished.Invoke(task);
            break;
        case EWorkerState::unavaliable:
        case EWorkerState::idling: break;
    }
}

void AbstractWorker::ProceedFactoryResourceReady(Factory* factory) {
    // The event must come from the station of the current task; one from another station means the
    // subscription outlived its task, which is treated as a programming error.
    if (!_currTask || factory != _currTask->factory) throw std::runtime_error("Wrong factory subscription");
    // Unsubscribed before listeners run, so the station's later items do not reach this worker and
    // the next stage can subscribe afresh.
    _factoryReady.Reset();
    // Also the signal that ends ProceedRoundBar, which watches this field.
    _currTask->factory = nullptr;
    SetIdleAnimation();
    OnTaskFinished.Invoke(_currTask);
}

// Names the direction from the worker to the point along the longer axis. From (0, 0) to (3, 1),
// dx = -3 and dy = -1, giving "right"; to (1, 3) it gives "up". Equal distances count as vertical.
std::string AbstractWorker::ChooseAngle(const WayPoint& relatively) const {
    // The waypoint the worker occupies is preferred to its own position, which is used only when
    // there is none.
    const WayPoint* current = currentWayPoint();
    const engine::Vec3 own = current ? current->gameObject().position() : gameObject().position();
    const engine::Vec3 other = relatively.gameObject().position();
    const float dx = own.x - other.x;
    const float dy = own.y - other.y;
    if (std::fabs(dx) > std::fabs(dy)) return dx < 0.0f ? "right" : "left";
    return dy < 0.0f ? "up" : "down";
}

// ---- progress bar -----------------------------------------------------------------------

void AbstractWorker::ShowRoundBar(bool shown) {
    if (_roundBarFill) _roundBarFill->SetShown(shown);
}

engine::Routine AbstractWorker::ProceedRoundBar() {
    // The routine keeps its own hold on the task, so it still sees the factory cleared after
    // _currTask has moved on to another task.
    const TaskInfoPtr task = _currTask;
    ShowRoundBar(true);
    // Read once, so a production time that changes midway does not affect the bar already running.
    const float productionTime = task && task->factory ? task->factory->GetProductionTime() : 0.0f;
    // Starts one frame in rather than at zero. With a production time of 2 and t at 0.5 the bar is
    // a quarter full; past 2 it stays full until the station reports the item.
    float t = engine().time().frameDeltaTime();
    for (;;) {
        if (!task || !task->factory) {
            if (_roundBarFill) _roundBarFill->SetFillAmount(0.0f);
            ShowRoundBar(false);
            co_return;
        }
        // A station that takes no time shows a full bar at once.
        const float fill = productionTime > 0.0f ? std::clamp(t / productionTime, 0.0f, 1.0f) : 1.0f;
        if (_roundBarFill) _roundBarFill->SetFillAmount(fill);
        t += engine().time().frameDeltaTime();
        co_await engine::NextFrame{};
    }
}

// ---- lifecycle --------------------------------------------------------------------------

// Subscribed as soon as the worker exists: a hired copy may be sent off before it starts.
void AbstractWorker::Awake() {
    _pathEndReached = OnPathEndReached.Connect(this, &AbstractWorker::ProceedPathEndReached);
}

}  // namespace game
