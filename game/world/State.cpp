/*
 * Runs one state's entry and exit around its object's active flag. The object is switched on
 * before the enter actions and off after the exit actions, so both run while its own flag is on. A
 * state that moves on by itself only raises an event; the controller subscribed to it makes the
 * change.
 */
#include "game/world/State.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/common/ComponentExtension.h"
#include "game/world/StateController.h"

namespace game {

REGISTER_COMPONENT(State, engine::Component);

void State::Fields(engine::FieldVisitor& v, State& self) {
    v("_moveToNextState", self._moveToNextState);
    v("_customNextState", self._customNextState);
    v("_stateDuration", self._stateDuration);
    v("performOnStateEnter", self.performOnStateEnter);
    v("performOnStateExit", self.performOnStateExit);
    v.method("EnterState", &State::EnterState);
    v.method("ExitState", &State::ExitState);
    v.method("ChangeStateDuration", &State::ChangeStateDuration);
}

void State::EnterState() {
    gameObject().SetActive(true);
    engine::InvokeAll(performOnStateEnter);
    if (!_moveToNextState) return;
    // Without a delay the request runs inside this call, so the controller may have exited this
    // state before EnterState returns.
    if (_stateDuration > 0.0f)
        ComponentExtension::InvokeDelegate(
            *this, [this] { RequestSwitch(); }, _stateDuration);
    else RequestSwitch();
}

void State::ExitState() {
    engine::InvokeAll(performOnStateExit);
    gameObject().SetActive(false);
}

void State::ChangeStateDuration(float newDuration) { _stateDuration = newDuration; }

// From state 2, -1 makes the controller try state 3, while 0 sends it back to the first.
void State::RequestSwitch() { OnReadyToSwitchState.Invoke(customNextState()); }

// In the destructor, not OnDestroy: a state that was never active is freed without hooks.
State::~State() {
    // The controller empties this state's slot instead of erasing it, so later states keep their
    // indices.
    if (_controller) _controller->ForgetState(*this);
}

}  // namespace game
