/*
 * Runs coroutines against an engine ticked by hand, so the frame in which each wait ends is known.
 * Blinker supplies routines that are owned by a component and end with it, while the free
 * functions are tasks that carry a result or an exception to whoever holds them.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"

namespace {

class Blinker : public engine::Component {
public:
    std::vector<std::string> steps;
    // Notes a step after each wait, so the length of steps tells which wait the routine is
    // standing at.
    engine::Routine Run() {
        steps.push_back("begin");
        co_await engine::NextFrame{};
        steps.push_back("frame");
        co_await engine::WaitSeconds{0.1f};
        steps.push_back("seconds");
        co_await engine::WaitUntil{[this] { return go; }};
        steps.push_back("until");
    }
    // Never ends by itself, so only stopping it does. The count goes up once at the start and once
    // per frame after that.
    engine::Routine Counter(int* count) {
        for (;;) {
            ++*count;
            co_await engine::NextFrame{};
        }
    }
    bool go = false;
};

TEST(RoutineTest, WaitsForFrameGameTimeAndCondition) {
    engine::Engine eng;
    auto& b = eng.CreateObject("B").AddComponent<Blinker>();
    EXPECT_TRUE(b.StartRoutine(b.Run()));
    EXPECT_EQ(b.steps, (std::vector<std::string>{"begin"}));  // runs at once up to its first wait
    eng.Tick(0.02f);
    EXPECT_EQ(b.steps.size(), 2u);
    // The tick that passed NextFrame does not count towards the wait; the five after it do, 5 *
    // 0.02 = 0.1.
    for (int i = 0; i < 4; ++i) eng.Tick(0.02f);
    EXPECT_EQ(b.steps.size(), 2u);  // 0.08 s of the 0.1 s wait
    eng.Tick(0.02f);
    EXPECT_EQ(b.steps.size(), 3u);
    eng.Tick(0.02f);
    EXPECT_EQ(b.steps.size(), 3u);
    b.go = true;
    eng.Tick(0.02f);
    EXPECT_EQ(b.steps.back(), "until");
    EXPECT_EQ(eng.routines().Count(), 0u);
}

TEST(RoutineTest, StoppedWhenTheObjectIsSwitchedOffOrDestroyedOrAllAreStopped) {
    engine::Engine eng;
    int count = 0;
    auto& a = eng.CreateObject("A").AddComponent<Blinker>();
    a.StartRoutine(a.Counter(&count));
    eng.Tick(0.02f);
    EXPECT_EQ(count, 2);
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    eng.Tick(0.02f);
    EXPECT_EQ(count, 2);  // switching off ended it for good

    a.StartRoutine(a.Counter(&count));
    a.StopAllRoutines();
    eng.Tick(0.02f);
    // Starting raised the count from 2 to 3 at once; the stop came before the tick could raise it
    // again.
    EXPECT_EQ(count, 3);

    a.StartRoutine(a.Counter(&count));
    eng.Destroy(a.gameObject());
    eng.Tick(0.02f);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(eng.routines().Count(), 0u);
}

TEST(RoutineTest, NotStartedOnAnInactiveComponent) {
    engine::Engine eng;
    auto& obj = eng.CreateObject("A");
    auto& b = obj.AddComponent<Blinker>();
    obj.SetActive(false);
    EXPECT_FALSE(b.StartRoutine(b.Run()));
    // Calling Run must not execute its body; that begins only when StartRoutine accepts the
    // routine.
    EXPECT_TRUE(b.steps.empty());
}

engine::Task<int> AddLater(int a, int b) {
    co_await engine::WaitRealSeconds{0.05f};
    co_return a + b;
}
engine::Task<int> Twice() {
    int x = co_await AddLater(1, 2);
    co_return x * 2;
}
engine::Task<void> Fails() {
    co_await engine::NextFrame{};
    throw std::runtime_error("broken");
}

TEST(RoutineTest, TasksCompleteWithResultsOrFaults) {
    engine::Engine eng;
    auto t = Twice();
    auto f = Fails();
    EXPECT_FALSE(t.IsCompleted());
    // The bound makes a task that never resumes fail at the assertion below instead of hanging the
    // test.
    for (int i = 0; i < 10 && !t.IsCompleted(); ++i) eng.Tick(0.02f);
    ASSERT_TRUE(t.IsCompleted());
    EXPECT_EQ(t.Result(), 6);
    // The throw happens during a Tick but must not leave it: the task keeps the exception and
    // Result throws it again.
    ASSERT_TRUE(f.IsFaulted());
    EXPECT_THROW(f.Result(), std::runtime_error);
}

}  // namespace
