/*
 * Checks the rule that decides, on each wake of the main loop, whether to draw and when to wake
 * next. Decide gets the whole situation as arguments, so the tests need no window or clock. The
 * first test goes through single decisions near their thresholds. The second feeds the wake times
 * back in as the current time and counts the frames drawn over ten simulated seconds.
 */
#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

TEST(FramePacerTest, DecidesFromLastDrawChangeVisibilityCapAndInput) {
    // 60 fps unless capped (30 once untouched for 5 s), a two-pixel move drawn at once, smaller
    // ones after 0.5 s, an unchanged frame again after 1 s, hidden ticks every 0.1 s. `T` is a
    // touch a second before the case.
    const FramePacingOptions options;
    // Infinity stands for a change that isn't a measurable move, so no pixel threshold can hold it
    // back.
    constexpr float kOther = std::numeric_limits<float>::infinity();
    // A marker, not a time: the loop below replaces it with one second before the case's own now.
    // It differs from the -1 that a case uses for "never touched".
    constexpr double T = -2.0;
    // The input's values are, in order: now, the last draw (-1 for none), the change in pixels,
    // visible, the cap in fps (0 for none) and the last touch.
    struct Case {
        const char* what;
        FramePacingInput in;
        bool draw;
        double wakeAt;
    };
    // Some rows hinge on small gaps. A frame at 60 fps is due at 10.016667, so 10.0164 is about
    // 0.3 ms early and is drawn at once instead of sleeping for so little. A small move at 10.49
    // wakes at 10.5, when it falls due, and not a full frame later at 10.5067.
    const Case cases[] = {
        {"the first frame is drawn at once", {10.0, -1.0, 0.0f, true, 0, T}, true, 10.0 + 1.0 / 60},
        {"a change a frame's time later is drawn", {10.02, 10.0, kOther, true, 0, T}, true, 10.02 + 1.0 / 60},
        {"a two-pixel move is drawn", {10.02, 10.0, 2.0f, true, 0, T}, true, 10.02 + 1.0 / 60},
        {"a change too soon waits for the cap", {10.005, 10.0, kOther, true, 0, T}, false, 10.0 + 1.0 / 60},
        {"FPSLocker's cap holds a change back longer", {10.02, 10.0, kOther, true, 30, T}, false, 10.0 + 1.0 / 30},
        {"and lets it through at its period", {10.034, 10.0, kOther, true, 30, T}, true, 10.034 + 1.0 / 30},
        {"a change just short of its time is not slept on",
         {10.0164, 10.0, kOther, true, 0, T},
         true,
         10.0164 + 1.0 / 60},
        {"a small move waits", {10.1, 10.0, 1.5f, true, 0, T}, false, 10.1 + 1.0 / 60},
        {"a small move wakes when it falls due", {10.49, 10.0, 1.5f, true, 0, T}, false, 10.5},
        {"a small move is drawn after its time", {10.5, 10.0, 1.5f, true, 0, T}, true, 10.5 + 1.0 / 60},
        {"nothing new: look again after a frame's time", {10.1, 10.0, 0.0f, true, 0, T}, false, 10.1 + 1.0 / 60},
        {"nothing new near the idle redraw: wake for it", {10.99, 10.0, 0.0f, true, 0, T}, false, 11.0},
        {"nothing new for the idle time: redraw anyway", {11.0, 10.0, 0.0f, true, 0, T}, true, 11.0 + 1.0 / 60},
        {"hidden: no frame, even a first one", {10.0, -1.0, kOther, false, 0, T}, false, 10.1},
        {"hidden long after the last frame", {20.0, 10.0, kOther, false, 0, T}, false, 20.1},
        {"untouched for 5 s: a change a frame's time later waits",
         {10.02, 10.0, kOther, true, 0, 5.02},
         false,
         10.0 + 1.0 / 30},
        {"untouched: drawn at 30 fps", {10.034, 10.0, kOther, true, 0, 5.0}, true, 10.034 + 1.0 / 30},
        {"never touched counts as untouched", {10.02, 10.0, kOther, true, 0, -1.0}, false, 10.0 + 1.0 / 30},
        {"untouched under a lower cap keeps the cap", {10.04, 10.0, kOther, true, 20, 0.0}, false, 10.0 + 1.0 / 20},
        {"touched just now: the full rate at once", {10.02, 10.0, kOther, true, 0, 10.02}, true, 10.02 + 1.0 / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePacingInput in = c.in;
        // The exact comparison is sound because the field was copied from the same constant
        // without arithmetic.
        if (in.lastInput == T) in.lastInput = in.now - 1.0;
        const FramePacingDecision d = FramePacer::Decide(in, options);
        EXPECT_EQ(d.draw, c.draw);
        EXPECT_NEAR(d.wakeAt, c.wakeAt, 1e-9);
        // Never a wake in the past: the loop would spin.
        EXPECT_GE(d.wakeAt, in.now);
    }
}

TEST(FramePacerTest, ChangesDrawAtTheCapSmallMovesAndIdleFramesAtTheirLowRates) {
    // The loop as the platform runs it: wake when told, draw when told, over 10 s.
    // The player keeps touching it, so the cap is the game's.
    for (const float change : {std::numeric_limits<float>::infinity(), 0.5f, 0.0f}) {
        for (const int cap : {0, 30, 144}) {
            double now = 0.0, lastDraw = -1.0;
            int frames = 0;
            while (now < 10.0) {
                // Passing now as the last touch keeps the slower untouched rate out of this test,
                // and the default options apply.
                const FramePacingDecision d = FramePacer::Decide({now, lastDraw, change, true, cap, now});
                if (d.draw) {
                    ++frames;
                    lastDraw = now;
                }
                // This has to stop the test, not just report: with a wake time that doesn't
                // advance, the loop would never reach ten seconds.
                ASSERT_GT(d.wakeAt, now);
                now = d.wakeAt;
            }
            SCOPED_TRACE("change " + std::to_string(change) + " at cap " + std::to_string(cap));
            // Full changes follow the cap, giving 600, 300 and 1440 frames. Half-pixel moves give
            // 20 and unchanged frames 10 whatever the cap, since their intervals are far longer
            // than a frame.
            const int expected = std::isinf(change) ? 10 * (cap > 0 ? cap : 60) : change > 0 ? 10 * 2 : 10 * 1;
            // The slack of two covers the frame drawn at time zero and the rounding of summed wake
            // times.
            EXPECT_NEAR(frames, expected, 2);
        }
    }
}

}  // namespace
}  // namespace engine
