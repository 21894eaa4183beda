/*
 * Checks a task that waits for a condition by polling: the predicate is tested once when the wait
 * starts and again after each sleep, given in milliseconds, until it returns true or throws. The
 * tests advance a hand-driven engine frame by frame, so waiting costs simulated time and the
 * moment of completion can be checked exactly to a frame.
 */
#include "game/common/TaskUtils.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Engine.h"

namespace {

using game::TaskUtils;

TEST(TaskUtilsTest, AlreadyTrueCompletesAtOnce) {
    engine::Engine eng;
    int tests = 0;
    // The first test already succeeds, so the 500 ms sleep does not begin and the task is complete
    // before any frame has run.
    engine::Task<void> task = TaskUtils::WaitUntil([&] { return ++tests > 0; }, 500);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted());
    EXPECT_EQ(tests, 1);
}

TEST(TaskUtilsTest, RetestsEverySleepAndCompletesAfterTheThirdRetest) {
    engine::Engine eng;
    int tests = 0;
    double completedAt = -1;
    // Becomes true 1.2 s after the start; re-tested at 0.5, 1.0 and 1.5 s.
    engine::Task<void> task = TaskUtils::WaitUntil(
        [&] {
            ++tests;
            return eng.time().unscaledTime() >= 1.2;
        },
        500);
    // The negative completedAt doubles as the "not finished yet" mark, and the frame limit ends
    // the loop if the task hangs.
    for (int frame = 0; frame < 30 && completedAt < 0; ++frame) {
        eng.Tick(0.05f);
        if (task.IsCompleted()) completedAt = eng.time().unscaledTime();
    }
    EXPECT_EQ(tests, 4);  // the first test and three re-tests
    // The tolerance is one frame of 0.05 s plus a little for rounding.
    EXPECT_NEAR(completedAt, 1.5, 0.051);
    EXPECT_FALSE(task.IsFaulted());
}

TEST(TaskUtilsTest, CountsUnscaledTimeNotGameTime) {
    engine::Engine eng;
    bool ready = false;
    engine::Task<void> task = TaskUtils::WaitUntil([&] { return ready; }, 100);
    ready = true;
    // Frames far longer than the engine's longest game-time step still count fully.
    eng.Tick(0.5f);
    EXPECT_TRUE(task.IsCompleted());
    // Game time advances by less than the 0.5 s frame, so it cannot stand in for the unscaled
    // clock.
    EXPECT_LT(eng.time().time(), 0.5);
}

TEST(TaskUtilsTest, ThrowingPredicateFaultsTheTaskWithItsException) {
    engine::Engine eng;
    int tests = 0;
    engine::Task<void> task = TaskUtils::WaitUntil(
        [&]() -> bool {
            // The first test runs inside WaitUntil and returns false. The throw comes with the
            // second, during a later frame, so the exception has to be stored in the task and
            // raised again by Result.
            if (++tests == 2) throw std::runtime_error("kitchen on fire");
            return false;
        },
        100);
    EXPECT_FALSE(task.IsCompleted());
    eng.RunFor(0.2, 0.05f);
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.Result();
        ADD_FAILURE() << "the predicate's exception was not passed on";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "kitchen on fire");
    }
}

TEST(TaskUtilsTest, NegativeSleepRetestsEveryFrame) {
    engine::Engine eng;
    int tests = 0;
    // The predicate is tested once at the call and once in each of the two frames: a negative
    // sleep waits for the next frame instead of looping within one.
    engine::Task<void> task = TaskUtils::WaitUntil([&] { return ++tests == 3; }, -5);
    eng.Tick(0.02f);
    EXPECT_FALSE(task.IsCompleted());
    eng.Tick(0.02f);
    EXPECT_TRUE(task.IsCompleted());
}

TEST(TaskUtilsTest, CanBeAwaitedFromARoutine) {
    // The ready flag is the condition waited for, and done shows that the routine resumed after
    // co_await.
    struct Waiter : engine::Component {
        bool ready = false;
        bool done = false;
        engine::Routine Run() {
            // Named: g++ 12 mishandles capturing lambda temporaries inside a co_await.
            engine::Task<void> wait = TaskUtils::WaitUntil([this] { return ready; }, 200);
            co_await wait;
            done = true;
        }
    };
    engine::Engine eng;
    auto& w = eng.CreateObject("W").AddComponent<Waiter>();
    w.StartRoutine(w.Run());
    eng.RunFor(0.5, 0.05f);
    EXPECT_FALSE(w.done);
    w.ready = true;
    // 0.3 s is longer than one 200 ms sleep, so at least one re-test sees the flag.
    eng.RunFor(0.3, 0.05f);
    EXPECT_TRUE(w.done);
}

}  // namespace
