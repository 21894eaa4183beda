/*
 * Checks the delayed call that InvokeDelegate schedules on a component. The fixture owns an
 * engine, one object with one component and a counter; each test schedules the counter, advances
 * game time in fixed steps and reads how often it ran. The cases cover when the call comes, when
 * nothing is scheduled, and which later events cancel it. Tests on cancelling run well past the
 * delay, so a call that is merely late would be seen.
 */
#include "game/common/ComponentExtension.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace {

using game::ComponentExtension;

// Adds no behaviour of its own, so the scheduled calls are the only routines on it.
class Owner : public engine::Component {};

class ComponentExtensionTest : public ::testing::Test {
protected:
    // The order of these members matters: the object is created by the engine and the component by
    // the object, so each must be declared after the one it needs.
    engine::Engine eng;
    engine::GameObject& object = eng.CreateObject("Owner");
    Owner& owner = object.AddComponent<Owner>();
    int calls = 0;
    std::function<void()> count = [this] { ++calls; };

    void RunSeconds(double seconds) { eng.RunFor(seconds, 0.1f); }
};

TEST_F(ComponentExtensionTest, CallsOnceAfterTheDelayInGameTime) {
    EXPECT_TRUE(ComponentExtension::InvokeDelegate(owner, count, 1.0f));
    // Nine steps of 0.1 s stay short of the 1 s delay; the tenth, below, reaches it.
    RunSeconds(0.9);
    EXPECT_EQ(calls, 0);
    RunSeconds(0.1);
    EXPECT_EQ(calls, 1);
    RunSeconds(3.0);
    EXPECT_EQ(calls, 1);
    // A finished call must also leave the engine's routine list.
    EXPECT_EQ(eng.routines().Count(), 0u);
}

TEST_F(ComponentExtensionTest, ZeroDelayCallsInTheNextFrameNotAtOnce) {
    EXPECT_TRUE(ComponentExtension::InvokeDelegate(owner, count, 0.0f));
    EXPECT_EQ(calls, 0);
    eng.Tick(0.02f);
    EXPECT_EQ(calls, 1);
}

TEST_F(ComponentExtensionTest, InactiveOrDisabledComponentSchedulesNothing) {
    // Each case turns off exactly one of the three switches, so each alone must be enough to
    // refuse the call.
    struct Case {
        const char* name;
        bool objectActive;
        bool parentActive;
        bool enabled;
    };
    const Case cases[] = {
        {"object switched off", false, true, true},
        {"parent switched off", true, false, true},
        {"component disabled", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case builds its own pair of objects, so no switch carries over; the counter is
        // shared and is reset below.
        engine::GameObject& parent = eng.CreateObject("Parent");
        engine::GameObject& child = parent.CreateChild("Child");
        Owner& o = child.AddComponent<Owner>();
        child.SetActive(c.objectActive);
        parent.SetActive(c.parentActive);
        o.setEnabled(c.enabled);
        calls = 0;
        EXPECT_FALSE(ComponentExtension::InvokeDelegate(o, count, 0.5f));
        // Nothing runs later either, also once everything is switched back on.
        child.SetActive(true);
        parent.SetActive(true);
        o.setEnabled(true);
        RunSeconds(1.0);
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(ComponentExtensionTest, EmptyCallbackSchedulesNothing) {
    // The braces make an empty std::function, which would throw if it were ever called, so it has
    // to be refused here.
    EXPECT_FALSE(ComponentExtension::InvokeDelegate(owner, {}, 0.5f));
    EXPECT_EQ(eng.routines().Count(), 0u);
}

TEST_F(ComponentExtensionTest, SwitchingTheObjectOffCancelsForGood) {
    EXPECT_TRUE(ComponentExtension::InvokeDelegate(owner, count, 1.0f));
    RunSeconds(0.5);
    // Off and on again with no frame between: the cancelling belongs to the switch-off itself, and
    // switching on does not bring the call back.
    object.SetActive(false);
    object.SetActive(true);
    RunSeconds(2.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(ComponentExtensionTest, StoppingTheRoutinesOrDestroyingCancels) {
    ComponentExtension::InvokeDelegate(owner, count, 1.0f);
    owner.StopAllRoutines();
    RunSeconds(2.0);
    EXPECT_EQ(calls, 0);

    // The returned handle stops this one call, where StopAllRoutines above ended all calls of the
    // component.
    engine::RoutineHandle handle = ComponentExtension::InvokeDelegate(owner, count, 1.0f);
    owner.StopRoutine(handle);
    RunSeconds(2.0);
    EXPECT_EQ(calls, 0);

    ComponentExtension::InvokeDelegate(owner, count, 1.0f);
    eng.Destroy(object);
    RunSeconds(2.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(eng.routines().Count(), 0u);
}

TEST_F(ComponentExtensionTest, DisablingTheComponentLaterDoesNotCancel) {
    // Only the object's switch and the routines' stop end a call, as for any routine.
    ComponentExtension::InvokeDelegate(owner, count, 0.5f);
    owner.setEnabled(false);
    RunSeconds(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(ComponentExtensionTest, SeveralCallsRunIndependently) {
    std::vector<int> order;
    // The longer delay is scheduled first, so the expected 1, 2 shows order by delay and not by
    // registration.
    ComponentExtension::InvokeDelegate(
        owner, [&] { order.push_back(2); }, 0.6f);
    ComponentExtension::InvokeDelegate(
        owner, [&] { order.push_back(1); }, 0.3f);
    RunSeconds(1.0);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
