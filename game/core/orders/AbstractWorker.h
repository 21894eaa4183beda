#pragma once
// The base of Chef and Waiter. A worker carries out one stage of a task at a time (walk to a
// customer and take the order, walk to a station and make the item, carry the item to the
// customer) and reports the end of each stage through OnTaskFinished; the workers controller
// decides the next stage from the task's status.
//
// Its presentation state machine plays the arrival of a newly hired worker. Indices with a fixed
// role: 0 the start state of a new hire, 1 a state that a tap on the worker moves on, 3 the
// working state; reaching state 3 makes the worker available, once per hire. While it makes an
// item a circular bar fills over the station's production time.
//
// Scene fields (besides BaseCharacter's): "_roundBarFill", a component implementing IRoundBar
// (the bar's fill; the interface layer shows the bar as the fill's parent), and
// "_stateController", the presentation machine with at least four states, authored to be
// started by its owner ("_customStart" true) so that the workers controller decides when a
// hire arrives.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/FieldVisitor.h"
#include "game/core/orders/BaseCharacter.h"
#include "game/core/orders/EWorkerState.h"
#include "game/core/orders/TaskInfo.h"

namespace game {

class Factory;
class IRoundBar;
class StateController;
class WayPoint;

// Tasks are shared by the queues, the worker on a stage and the events that report it.
using TaskInfoPtr = std::shared_ptr<TaskInfo>;

class AbstractWorker : public BaseCharacter {
public:
    static constexpr int _hiredStartState = 0;
    static constexpr int _tapState = 1;
    static constexpr int _workingState = 3;

    // A stage has ended; the task's status tells which.
    engine::Event<TaskInfoPtr> OnTaskFinished;
    // The worker has started carrying an item.
    engine::Event<TaskInfoPtr> OnStartDelivering;
    // The arrival of a hired worker has reached the working state.
    engine::Event<AbstractWorker*> OnBecameFirstAvaliable;
    // The worker started or stopped walking.
    engine::Event<> OnMovingStatusChanged;

    EWorkerState state() const { return _state; }
    bool isMoving() const { return _isMoving; }
    // The task of the current or last stage; none while free.
    const TaskInfoPtr& currentTask() const { return _currTask; }
    StateController* stateController() const { return _stateController; }

    // Unhired: unavailable, bar hidden, presentation asked for its start state.
    void Initialize();
    // Free at once; a worker made free this way skips its arrival presentation.
    void MakeAvaliable();
    void MakeUnavaliable() { _state = EWorkerState::unavaliable; }
    // Starts the presentation machine of a worker whose machine waits for its owner.
    void InitializeStateController();

    // The stages; the workers controller gives them.
    void TakeOrder(TaskInfoPtr info);
    void AssembleOrder(TaskInfoPtr info);
    void DeliverOrder(TaskInfoPtr info);

    // In the presentation state that waits for a tap, moves it on; otherwise nothing.
    void OnMouseClick() override;

    // The side of the current point that `relatively` lies on: "right", "left", "up" or "down".
    std::string ChooseAngle(const WayPoint& relatively) const;

    static void Fields(engine::FieldVisitor& v, AbstractWorker& self);

protected:
    void Awake() override;

    void GoToWithSound(WayPoint* wayPoint, bool toEnd);

private:
    void StateControllerStateChanged();
    void SubscribeToStates();
    void ProceedPathEndReached(WayPoint* wayPoint);
    void ProceedFactoryResourceReady(Factory* factory);
    void ShowRoundBar(bool shown);
    engine::Routine ProceedRoundBar();

    EWorkerState _state = EWorkerState::unavaliable;
    IRoundBar* _roundBarFill = nullptr;
    StateController* _stateController = nullptr;
    TaskInfoPtr _currTask;
    bool _isMoving = false;
    engine::Subscription _pathEndReached;
    engine::Subscription _stateChanged;
    // To the ready event of the station making this worker's item, while it does.
    engine::Subscription _factoryReady;
};

}  // namespace game
