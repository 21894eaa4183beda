#pragma once
// One state of a StateController: a child object shown while the state is current, with
// authored calls on entry and exit. A state may ask to move on by itself, at once or after a
// fixed time, which turns the controller into a timer (a station's working state lasts the
// production time).
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/ConfiguredAction.h"
#include "engine/scene/FieldVisitor.h"

namespace game {

class StateController;

class State : public engine::Component {
public:
    State() = default;
    ~State() override;
    // Raised when the state asks to move on; the argument is the requested index, -1 for
    // "the next one".
    engine::Event<int> OnReadyToSwitchState;

    int customNextState() const { return _customNextState; }
    float stateDuration() const { return _stateDuration; }

    // Shows the object and runs the enter actions; then, when the state moves on by itself,
    // asks for its successor after `stateDuration` seconds of game time, or at once when the
    // duration is 0 or less. A timed request needs the state active and enabled at this
    // moment; otherwise it is never made.
    void EnterState();
    // Runs the exit actions and hides the object, which cancels a pending timed request.
    void ExitState();
    // Takes effect at the next entry.
    void ChangeStateDuration(float newDuration);

    static void Fields(engine::FieldVisitor& v, State& self);

private:
    friend class StateController;
    void RequestSwitch();

    bool _moveToNextState = false;
    int _customNextState = -1;
    float _stateDuration = 0.0f;
    engine::ActionList performOnStateEnter;
    engine::ActionList performOnStateExit;
    // The controller that discovered this state; told when the state goes away first.
    StateController* _controller = nullptr;
};

}  // namespace game
