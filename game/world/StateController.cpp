#include "game/world/StateController.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/world/State.h"

namespace game {

REGISTER_COMPONENT(StateController, engine::Component);

void StateController::Fields(engine::FieldVisitor& v, StateController& self) {
    v("_customStartState", self._customStartState);
    v("_customStart", self._customStart);
    v("_currStateIdx", self._currStateIdx);
    v.method("ChangeState", &StateController::ChangeState);
    v.method("SetCustomStartState", &StateController::SetCustomStartState);
    v.method("CustomStart", &StateController::CustomStart);
}

unsigned StateController::statesCount() {
    CheckStates();
    return static_cast<unsigned>(_states.size());
}

State* StateController::StateAt(unsigned index) const { return index < _states.size() ? _states[index] : nullptr; }

void StateController::ChangeState(int state) {
    if (!gameObject().activeSelf()) return;
    ChangeStateIdx(state < 0 ? _currStateIdx + 1 : static_cast<unsigned>(state));
}

void StateController::ChangeStateIdx(unsigned stateIdx) {
    CheckStates();
    State* current = StateAt(_currStateIdx);
    const unsigned target =
        current && current->customNextState() >= 0 ? static_cast<unsigned>(current->customNextState()) : stateIdx;
    State* next = StateAt(target);
    if (!next) return;
    // More transitions inside one another than there are states means the states hand over
    // to each other at once in a circle; without this the recursion would never end.
    if (_nestedTransitions >= _states.size()) {
        engine::Log::Error("StateController on '" + gameObject().name() +
                           "': its states switch to each other at once without end; stopped in state " +
                           std::to_string(_currStateIdx));
        return;
    }
    if (current) current->ExitState();
    _currStateIdx = target;
    ++_nestedTransitions;
    next->EnterState();
    --_nestedTransitions;
    OnStateChanged.Invoke();
}

float StateController::GetStateDuration(unsigned stateIdx) {
    CheckStates();
    State* state = StateAt(stateIdx);
    if (!state)
        throw std::out_of_range("StateController on '" + gameObject().name() + "' has no state " +
                                std::to_string(stateIdx) + " (it has " + std::to_string(_states.size()) + ")");
    return state->stateDuration();
}

void StateController::SetStateDuration(unsigned stateIdx, float newDuration) {
    CheckStates();
    if (State* state = StateAt(stateIdx)) state->ChangeStateDuration(newDuration);
}

void StateController::MultiplyStateDuration(unsigned stateIdx, float multiplier) {
    CheckStates();
    if (State* state = StateAt(stateIdx)) state->ChangeStateDuration(state->stateDuration() * multiplier);
}

void StateController::CustomStart() {
    if (_customStart) StartInternal();
}

void StateController::Start() {
    if (!_customStart) StartInternal();
}

void StateController::GetStates() {
    for (const auto& child : gameObject().children()) {
        State* state = child->GetComponent<State>();
        if (!state) continue;
        _states.push_back(state);
        state->_controller = this;
        _stateSubscriptions.push_back(state->OnReadyToSwitchState.Connect(this, &StateController::ChangeState));
    }
}

void StateController::CheckStates() {
    if (_states.empty()) GetStates();
}

void StateController::DeactivateStates() {
    for (State* state : _states)
        if (state) state->gameObject().SetActive(false);
}

void StateController::StartInternal() {
    CheckStates();
    DeactivateStates();
    unsigned start = _customStartState >= 0 ? static_cast<unsigned>(_customStartState) : 0;
    if (start >= _states.size()) start = 0;
    State* state = StateAt(start);
    if (!state) return;
    // The index is recorded before entering: a start state that moves on at once must find
    // itself as the current state, or its successor would be computed from a stale index.
    _currStateIdx = start;
    state->EnterState();
}

void StateController::ForgetState(State& state) {
    std::replace(_states.begin(), _states.end(), &state, static_cast<State*>(nullptr));
}

void StateController::ReleaseStates() {
    _stateSubscriptions.clear();
    for (State* state : _states)
        if (state) state->_controller = nullptr;
    _states.clear();
}

void StateController::OnDestroy() { ReleaseStates(); }

// Also here: a controller that was never active is freed without OnDestroy. The states and
// the controller go in either order; whichever goes first tells the other, so no pointer or
// subscription outlives what it points to.
StateController::~StateController() { ReleaseStates(); }

}  // namespace game
