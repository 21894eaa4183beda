/*
 * Builds small state machines from JSON scenes and checks which child is shown, which index is
 * current and in what order actions and change reports arrive. Load turns a list of StateSpec rows
 * into a scene and fetches the controller and probe from it; the first tick then lets the
 * controller enter its start state, unless it waits for a custom start. Enter and exit actions
 * call the probe, whose notes capture the machine at that moment, while a subscription fills the
 * list of changes. Tests request changes or let simulated time pass, then compare both records.
 */
#include "game/world/StateController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/world/State.h"

namespace {

using game::State;
using game::StateController;

// Called by the states' enter and exit actions; notes what it sees at that moment.
class StateTestProbe : public engine::Component {
public:
    StateController* _controller = nullptr;
    std::vector<std::string> notes;

    static void Fields(engine::FieldVisitor& v, StateTestProbe& self) {
        v("_controller", self._controller);
        // Registers the method under the name that the JSON from Action uses to call it.
        v.method("Note", &StateTestProbe::Note);
    }
    // Lists the children by their own active flag, in child order, whether or not they have a
    // State. A plain child therefore appears in the notes, as in "shown=AB", although Shown()
    // leaves it out.
    void Note(std::string what) {
        std::string shown;
        for (const auto& child : _controller->gameObject().children())
            if (child->activeSelf()) shown += child->name();
        notes.push_back(what + " idx=" + std::to_string(_controller->currentState()) + " shown=" + shown);
    }
};
REGISTER_COMPONENT(StateTestProbe, engine::Component);

// One child of the machine. With customNext at -1 the state has no successor of its own;
// moveToNext with a duration of 0 makes it move on as soon as it is entered.
struct StateSpec {
    std::string name;
    bool hasState = true;
    bool moveToNext = false;
    int customNext = -1;
    float duration = 0.0f;
};

class StateControllerTest : public ::testing::Test {
protected:
    engine::Engine eng;
    // Both pointers refer into the scene loaded last, so each Load sets them again and anything
    // taken from an earlier scene must not be used after it.
    StateController* controller = nullptr;
    StateTestProbe* probe = nullptr;
    // Neither Load nor Started empties this list, so a test that loads several machines and checks
    // it has to clear it per case.
    std::vector<unsigned> changes;  // currentState at every OnStateChanged

    // The target is id 1, the Machine object, which is where Load puts the probe.
    static nlohmann::json Action(const std::string& note) {
        return {{"target", {{"ref", 1}}}, {"component", "StateTestProbe"}, {"method", "Note"}, {"argument", note}};
    }

    // World (id 100) > Machine (id 1: StateController, probe) > one child per listed state (ids 10...).
    void Load(const std::vector<StateSpec>& specs, nlohmann::json controllerFields = nlohmann::json::object()) {
        nlohmann::json objects = nlohmann::json::array();
        nlohmann::json children = nlohmann::json::array();
        for (std::size_t i = 0; i < specs.size(); ++i) {
            const StateSpec& s = specs[i];
            // State ids count up from 10 and must stay clear of 1 and 100, which leaves room for
            // 90 states.
            nlohmann::json obj = {{"id", 10 + i}, {"name", s.name}};
            // Without this flag the child gets no components at all, so the controller finds no
            // State on it.
            if (s.hasState)
                obj["components"] = {{{"type", "State"},
                                      {"fields",
                                       {{"_moveToNextState", s.moveToNext},
                                        {"_customNextState", s.customNext},
                                        {"_stateDuration", s.duration},
                                        {"performOnStateEnter", {Action("enter " + s.name)}},
                                        {"performOnStateExit", {Action("exit " + s.name)}}}}}};
            children.push_back(10 + i);
            objects.push_back(obj);
        }
        // World exists so that tests can switch off an ancestor while Machine's own active flag
        // stays on.
        objects.push_back({{"id", 100}, {"name", "World"}, {"children", {1}}});
        objects.push_back({{"id", 1},
                           {"name", "Machine"},
                           {"children", children},
                           {"components",
                            {{{"type", "StateController"}, {"fields", controllerFields}},
                             {{"type", "StateTestProbe"}, {"fields", {{"_controller", {{"ref", 1}}}}}}}}});
        eng.LoadSceneFromJson("States", nlohmann::json{{"objects", objects}}.dump(), "states.json");
        engine::GameObject* machine = eng.activeScene().Find("World/Machine");
        controller = machine->GetComponent<StateController>();
        probe = machine->GetComponent<StateTestProbe>();
        // Subscribes before the first tick, so that a change made while the machine is starting is
        // recorded too.
        controller->OnStateChanged +=
            engine::Delegate<>::FromCallable([this] { changes.push_back(controller->currentState()); });
    }
    // Runs the first frame, in which the start state is entered, and drops the note of that entry
    // so that tests see just what follows. The tick may use up 0.02 s of a timed start state.
    void Started() {
        eng.Tick(0.02f);
        probe->notes.clear();
    }
    // The result of Find is dereferenced unchecked, so the name must belong to an existing child.
    engine::GameObject& Child(const std::string& name) { return *controller->gameObject().Find(name); }
    // Names of the shown states (children without a State are left out).
    std::string Shown() {
        std::string shown;
        for (const auto& child : controller->gameObject().children())
            if (child->activeSelf() && child->GetComponent<State>()) shown += child->name();
        return shown;
    }
    using Notes = std::vector<std::string>;
};

TEST_F(StateControllerTest, ChildrenWithoutAStateAreSkipped) {
    Load({{"A"}, {"B", false}, {"C"}});
    // The states are already counted after loading, before any frame has run.
    EXPECT_EQ(controller->statesCount(), 2u);
    Started();
    EXPECT_EQ(Shown(), "A");
    EXPECT_TRUE(Child("B").activeSelf());  // not a state: left alone
    // B takes no index, so index 1 is C, the third child.
    controller->ChangeState(1);
    EXPECT_EQ(controller->currentState(), 1u);
    EXPECT_EQ(Shown(), "C");
    EXPECT_EQ(probe->notes, (Notes{"exit A idx=0 shown=AB", "enter C idx=1 shown=BC"}));
}

TEST_F(StateControllerTest, StartsInTheCustomStartStateWhenItExistsElseInTheFirst) {
    struct Case {
        int customStartState;
        unsigned expected;
    };
    // With three states the valid start indices are 0 to 2; -1, 3 and 7 all fall back to 0. The
    // expected letter follows from the index, for example 'A' + 2 is C.
    for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{2, 2}, Case{3, 0}, Case{7, 0}}) {
        SCOPED_TRACE(c.customStartState);
        changes.clear();
        Load({{"A"}, {"B"}, {"C"}}, {{"_customStartState", c.customStartState}});
        eng.Tick(0.02f);
        EXPECT_EQ(controller->currentState(), c.expected);
        EXPECT_EQ(Shown(), std::string(1, static_cast<char>('A' + c.expected)));
        // Only the start state is entered, nothing is exited, and no change is reported.
        const std::string name(1, static_cast<char>('A' + c.expected));
        EXPECT_EQ(probe->notes, (Notes{"enter " + name + " idx=" + std::to_string(c.expected) + " shown=" + name}));
        EXPECT_TRUE(changes.empty());
    }
}

TEST_F(StateControllerTest, OwnersCanSetTheStartStateBeforeTheStart) {
    Load({{"A"}, {"B"}, {"C"}});
    // Has to come before the first tick, because that is when the start state is entered.
    controller->SetCustomStartState(2);
    eng.Tick(0.02f);
    EXPECT_EQ(controller->currentState(), 2u);
    EXPECT_EQ(Shown(), "C");
}

TEST_F(StateControllerTest, TransitionExitsHidesRecordsShowsEntersThenReports) {
    Load({{"A"}, {"B"}});
    Started();
    controller->OnStateChanged += engine::Delegate<>::FromCallable([this] { probe->Note("changed"); });
    controller->ChangeState(1);
    // The exit action still sees the old index and the old state shown. By the time of the enter
    // action the index is new and A is hidden, and the report to subscribers comes last.
    EXPECT_EQ(probe->notes, (Notes{"exit A idx=0 shown=A", "enter B idx=1 shown=B", "changed idx=1 shown=B"}));
}

TEST_F(StateControllerTest, CustomSuccessorOfTheCurrentStateWinsOverTheRequest) {
    // A names 3 as its successor, so leaving A leads to D even though index 1 was requested.
    Load({{"A", true, false, 3}, {"B"}, {"C"}, {"D"}});
    Started();
    controller->ChangeState(1);
    EXPECT_EQ(controller->currentState(), 3u);
    EXPECT_EQ(Shown(), "D");

    Load({{"A", true, false, 2}, {"B"}, {"C"}});
    Started();
    // The unsigned form gives way to the successor as well: 1 is requested, 2 is reached.
    controller->ChangeStateIdx(1);
    EXPECT_EQ(controller->currentState(), 2u);
}

TEST_F(StateControllerTest, RequestsAtOrBeyondTheNumberOfStatesAreIgnored) {
    struct Case {
        const char* what;
        std::vector<StateSpec> states;
        int startIn;
        int request;  // through ChangeState(int)
    };
    // A request of -1 means the next index: from 2 it gives 3, which equals the count and is
    // refused. In the last row the request 1 would be valid, but A's successor 9 takes its place
    // and is out of range.
    const std::vector<Case> cases = {
        {"next from the last state", {{"A"}, {"B"}, {"C"}}, 2, -1},
        {"index equal to the count", {{"A"}, {"B"}, {"C"}}, 0, 3},
        {"far beyond", {{"A"}, {"B"}, {"C"}}, 1, 100},
        {"custom successor beyond", {{"A", true, false, 9}, {"B"}}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        changes.clear();
        Load(c.states, {{"_customStartState", c.startIn}});
        Started();
        const std::string shown = Shown();
        controller->ChangeState(c.request);
        EXPECT_EQ(controller->currentState(), static_cast<unsigned>(c.startIn));
        EXPECT_EQ(Shown(), shown);
        // A refused request must stop before the exit action, otherwise a note such as "exit A"
        // would be left here.
        EXPECT_TRUE(probe->notes.empty());
        EXPECT_TRUE(changes.empty());
    }
    // The unsigned form bounds the same way.
    controller->ChangeStateIdx(2);
    // The machine is still the one from the last case, so A's successor 9 stands in for the 2;
    // both lie beyond its two states.
    EXPECT_EQ(controller->currentState(), 0u);
}

TEST_F(StateControllerTest, IgnoresChangesWhileItsOwnObjectIsOffButNotWhenOnlyAParentIs) {
    Load({{"A"}, {"B"}, {"C"}});
    Started();
    controller->gameObject().SetActive(false);
    controller->ChangeState(1);
    EXPECT_EQ(controller->currentState(), 0u);
    controller->gameObject().SetActive(true);

    // Switching off World leaves Machine's own flag on, and that flag is what decides. Shown()
    // also reads own flags, so it reports C while nothing under World is active in the hierarchy.
    eng.activeScene().Find("World")->SetActive(false);
    controller->ChangeState(2);
    EXPECT_EQ(controller->currentState(), 2u);
    EXPECT_EQ(Shown(), "C");
}

TEST_F(StateControllerTest, TimedStateMovesOnAfterItsDuration) {
    Load({{"A", true, true, -1, 2.0f}, {"B"}});
    Started();
    // With the 0.02 s of the first tick at most 1.92 s have passed, short of 2 s; the next run
    // takes the total past 2 s. The margins keep the test independent of rounding and of whether
    // the first tick counts.
    eng.RunFor(1.9, 0.1f);
    EXPECT_EQ(controller->currentState(), 0u);
    eng.RunFor(0.2, 0.1f);
    EXPECT_EQ(controller->currentState(), 1u);
    EXPECT_EQ(changes, (std::vector<unsigned>{1}));
}

TEST_F(StateControllerTest, TimedStateLeftEarlyNeverFires) {
    Load({{"A", true, true, -1, 2.0f}, {"B"}, {"C"}});
    Started();
    eng.RunFor(1.0, 0.1f);
    controller->ChangeState(2);
    // Runs well past the 2 s at which A would have moved on. A timer still pending from A would
    // add a second entry to the changes.
    eng.RunFor(3.0, 0.1f);
    EXPECT_EQ(controller->currentState(), 2u);
    EXPECT_EQ(changes, (std::vector<unsigned>{2}));
}

TEST_F(StateControllerTest, TimedSequenceReturnsThroughItsCustomSuccessor) {
    // Idle, a working state of 1 s, a ready flash of 0.5 s that goes back to idle.
    Load({{"Idle"}, {"Work", true, true, -1, 1.0f}, {"Ready", true, true, 0, 0.5f}});
    Started();
    controller->ChangeState(1);
    // Work ends at about 1 s, so Ready has already run for some 0.05 s here. Another 0.5 s
    // completes its flash, and its successor 0 leads back to Idle.
    eng.RunFor(1.05, 0.05f);
    EXPECT_EQ(controller->currentState(), 2u);
    eng.RunFor(0.5, 0.05f);
    EXPECT_EQ(controller->currentState(), 0u);
    EXPECT_EQ(changes, (std::vector<unsigned>{1, 2, 0}));
    // Durations changed through the controller take effect at the next entry.
    controller->MultiplyStateDuration(1, 3.0f);
    controller->ChangeState(1);
    eng.RunFor(2.9, 0.05f);
    EXPECT_EQ(controller->currentState(), 1u);
    eng.RunFor(0.2, 0.05f);
    EXPECT_EQ(controller->currentState(), 2u);
}

TEST_F(StateControllerTest, ImmediateStateHandsOverInsideTheEnterStep) {
    // B has no duration, so entering it starts the change to C before the change from A to B has
    // returned. The inner change finishes and reports first, then the outer one reports, and both
    // read index 2.
    Load({{"A"}, {"B", true, true, -1, 0.0f}, {"C"}});
    Started();
    controller->ChangeState(1);
    EXPECT_EQ(controller->currentState(), 2u);
    EXPECT_EQ(Shown(), "C");
    EXPECT_EQ(changes, (std::vector<unsigned>{2, 2}));  // nested change first, both read the final state
    EXPECT_EQ(probe->notes, (Notes{"exit A idx=0 shown=A", "enter B idx=1 shown=B", "exit B idx=1 shown=B",
                                   "enter C idx=2 shown=C"}));
}

TEST_F(StateControllerTest, StartStateThatMovesOnAtOnceLeavesAConsistentMachine) {
    Load({{"A"}, {"B", true, true, -1, 0.0f}, {"C"}}, {{"_customStartState", 1}});
    eng.Tick(0.02f);
    EXPECT_EQ(controller->currentState(), 2u);
    EXPECT_EQ(Shown(), "C");
    // Entering the start state is not reported, so the single entry comes from B handing over to
    // C.
    EXPECT_EQ(changes, (std::vector<unsigned>{2}));
}

TEST_F(StateControllerTest, StatesSwitchingToEachOtherAtOnceAreStoppedWithAnError) {
    engine::LogCapture log;
    // A and B name each other as successor with no duration, so without a limit the start would
    // not end. The last check leaves open where the machine stops and asks just that the shown
    // state matches the recorded index.
    Load({{"A", true, true, 1, 0.0f}, {"B", true, true, 0, 0.0f}});
    eng.Tick(0.02f);
    EXPECT_TRUE(log.Contains("StateController on 'Machine'")) << log.Text();
    EXPECT_TRUE(log.Contains("switch to each other at once without end")) << log.Text();
    EXPECT_EQ(Shown(), std::string(1, static_cast<char>('A' + controller->currentState())));
}

TEST_F(StateControllerTest, TimedStateUnderAnInactiveParentNeverFires) {
    Load({{"A"}, {"B", true, true, -1, 1.0f}, {"C"}});
    Started();
    eng.activeScene().Find("World")->SetActive(false);
    // B is entered while World is off, so its 1 s timer does not run, and switching World on again
    // does not start it. The 3 s that follow would be ample otherwise.
    controller->ChangeState(1);
    eng.activeScene().Find("World")->SetActive(true);
    eng.RunFor(3.0, 0.1f);
    EXPECT_EQ(controller->currentState(), 1u);
}

TEST_F(StateControllerTest, CustomStartWaitsForTheOwner) {
    Load({{"A"}, {"B"}, {"C"}}, {{"_customStart", true}, {"_customStartState", 1}});
    eng.Tick(0.02f);
    EXPECT_TRUE(probe->notes.empty());
    // The children keep the active flags they were loaded with; hiding the other states is part of
    // starting.
    EXPECT_EQ(Shown(), "ABC");  // untouched until started
    controller->CustomStart();
    EXPECT_EQ(Shown(), "B");
    EXPECT_EQ(controller->currentState(), 1u);

    Load({{"A"}, {"B"}});
    Started();
    // Leaves the start state first, so that a restart would show as a return to index 0.
    controller->ChangeState(1);
    probe->notes.clear();
    controller->CustomStart();  // not a custom-start controller: nothing happens
    EXPECT_EQ(controller->currentState(), 1u);
    EXPECT_TRUE(probe->notes.empty());
}

TEST_F(StateControllerTest, DurationsAreReadAndChangedOnlyForExistingStates) {
    Load({{"A", true, true, -1, 2.0f}, {"B", true, true, -1, 3.0f}});
    EXPECT_FLOAT_EQ(controller->GetStateDuration(1), 3.0f);
    // Reading beyond the last state throws, whereas setting or multiplying there, as in the table
    // below, is silently ignored.
    EXPECT_THROW(controller->GetStateDuration(2), std::out_of_range);

    struct Case {
        const char* what;
        bool multiply;
        unsigned index;
        float value;
        float expectedA, expectedB;
    };
    // The rows build on one another, since the machine is loaded once: B goes from 3 to 3 × 0.5 =
    // 1.5 and the later rows must leave it there. Reordering them would change the expected
    // values.
    const Case cases[] = {
        {"set", false, 0, 5.0f, 5.0f, 3.0f},
        {"set at the count", false, 2, 9.0f, 5.0f, 3.0f},
        {"multiply", true, 1, 0.5f, 5.0f, 1.5f},
        {"multiply at the count", true, 2, 10.0f, 5.0f, 1.5f},
        {"multiply far beyond", true, 1000, 10.0f, 5.0f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.multiply) controller->MultiplyStateDuration(c.index, c.value);
        else controller->SetStateDuration(c.index, c.value);
        EXPECT_FLOAT_EQ(controller->GetStateDuration(0), c.expectedA);
        EXPECT_FLOAT_EQ(controller->GetStateDuration(1), c.expectedB);
    }
    EXPECT_EQ(controller->statesCount(), 2u);
}

TEST_F(StateControllerTest, SceneDataCanCallChangeStateAndCustomStart) {
    Load({{"A"}, {"B"}, {"C"}}, {{"_customStart", true}});
    eng.Tick(0.02f);
    // Actions find the component and method by name, so this covers the names and the argument
    // that scene data relies on.
    engine::ConfiguredAction start{&controller->gameObject(), "StateController", "CustomStart", {}};
    start.Invoke();
    EXPECT_EQ(Shown(), "A");
    engine::ConfiguredAction change{&controller->gameObject(), "StateController", "ChangeState", 2};
    change.Invoke();
    EXPECT_EQ(controller->currentState(), 2u);
    // From C, the last state, -1 asks for index 3 of 3 and is ignored.
    engine::ConfiguredAction next{&controller->gameObject(), "StateController", "ChangeState", -1};
    next.Invoke();
    EXPECT_EQ(controller->currentState(), 2u);
}

TEST_F(StateControllerTest, DestroyedStateKeepsItsIndexAndIsNoLongerReached) {
    Load({{"A"}, {"B"}, {"C"}});
    Started();
    eng.Destroy(Child("B"));
    // The destroyed state still occupies index 1, so C remains reachable as 2 and indices stored
    // in scene data keep their meaning. A request for the empty place changes nothing.
    EXPECT_EQ(controller->statesCount(), 3u);
    controller->ChangeState(1);
    EXPECT_EQ(controller->currentState(), 0u);
    controller->ChangeState(2);
    EXPECT_EQ(controller->currentState(), 2u);
    EXPECT_EQ(Shown(), "C");
}

TEST_F(StateControllerTest, DestroyedControllerUnsubscribesFromItsStates) {
    Load({{"A"}, {"B", true, true, -1, 0.0f}});
    Started();
    engine::GameObject& b = Child("B");
    State* state = b.GetComponent<State>();
    EXPECT_EQ(state->OnReadyToSwitchState.Count(), 1u);
    // Destroys the component but not its object, so the states stay alive and the state pointer
    // can still be used below.
    eng.Destroy(*controller);
    EXPECT_EQ(state->OnReadyToSwitchState.Count(), 0u);
    state->OnReadyToSwitchState.Invoke(-1);  // reaches nobody now
    // B was hidden at the start; it would be active now if the controller had still reacted and
    // moved on from A.
    EXPECT_FALSE(b.activeSelf());
}

TEST_F(StateControllerTest, CopyRunsItsOwnStates) {
    Load({{"A"}, {"B"}});
    Started();
    engine::GameObject& copy = eng.Instantiate(controller->gameObject());
    // The copy needs a frame of its own to start before it is asked to change.
    eng.Tick(0.02f);
    auto* copied = copy.GetComponent<StateController>();
    ASSERT_NE(copied, controller);
    copied->ChangeState(1);
    // The change must reach the copy's own children: its B is shown while the original stays at
    // index 0 with B hidden. References still pointing at the original's states would fail here.
    EXPECT_EQ(copied->currentState(), 1u);
    EXPECT_TRUE(copy.Find("B")->activeSelf());
    EXPECT_EQ(controller->currentState(), 0u);
    EXPECT_FALSE(Child("B").activeSelf());
}

}  // namespace
