#pragma once
// A timed state machine over the direct child objects of this object that carry a State, in
// child order (children without one are skipped, so indices count states only). Exactly one
// state is shown at a time. Stations, station lines, workers, the tutorial and toggles show
// and time themselves with it; a line's status is the index of its current state.
//
// Changing state: ChangeState(int) is the form scene data, owners and the states' own
// requests use (-1 = the next index; ignored while this object is switched off itself).
// ChangeStateIdx(unsigned) is the plain index form. The two have different names so that a
// literal such as ChangeState(1) never has to pick between overloads.
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace game {

class State;

class StateController : public engine::Component {
public:
    StateController() = default;
    ~StateController() override;
    // Raised after each completed transition (not for the state entered at start).
    engine::Event<> OnStateChanged;

    unsigned currentState() const { return _currStateIdx; }
    // Discovers the states first when none are known yet.
    unsigned statesCount();

    // Ignored while this object's own active flag is off, whatever its parents do. A
    // negative `state` means the current index + 1.
    void ChangeState(int state);
    // A current state with a custom successor always goes there, whatever is asked. A target
    // that is not below the number of states is ignored: no wrap-around, no change, no event.
    // Otherwise: exit the current state, record the target, enter it, raise OnStateChanged.
    // If the entered state moves on at once, that nested transition (with its own
    // OnStateChanged) completes first, so every observer reads the final state.
    void ChangeStateIdx(unsigned stateIdx);

    // The state entered at start (owners restoring saved state set it before the start).
    void SetCustomStartState(int stateIdx) { _customStartState = stateIdx; }
    // Throws std::out_of_range for an index that is not below the number of states.
    float GetStateDuration(unsigned stateIdx);
    // Both do nothing for an index that is not below the number of states.
    void SetStateDuration(unsigned stateIdx, float newDuration);
    void MultiplyStateDuration(unsigned stateIdx, float multiplier);
    // Starts a controller that was authored to be started by its owner; otherwise nothing.
    void CustomStart();
    // Whether the controller waits for its owner's CustomStart instead of starting itself.
    bool customStart() const { return _customStart; }

    static void Fields(engine::FieldVisitor& v, StateController& self);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    friend class State;
    void GetStates();
    void CheckStates();
    void DeactivateStates();
    void StartInternal();
    State* StateAt(unsigned index) const;
    // A state destroyed before this controller keeps its index but is no longer reached.
    void ForgetState(State& state);
    void ReleaseStates();

    int _customStartState = -1;
    bool _customStart = false;
    std::vector<State*> _states;  // discovered at run time, never authored
    std::vector<engine::Subscription> _stateSubscriptions;
    unsigned _currStateIdx = 0;
    // Depth of transitions started from inside another one's enter step; bounds a loop of
    // states that switch to each other at once.
    unsigned _nestedTransitions = 0;
};

}  // namespace game
