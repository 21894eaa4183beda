/*
 * Checks that a curve picked by index drives all three axes of the object's local scale to that
 * curve's end value, and that an index past the list only logs a message.
 */
#include "game/ui/SimpleAnimatable.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace {

using engine::AnimationCurve;

TEST(SimpleAnimatableTest, PlaysTheChosenCurveOnItsOwnScaleAndLogsAMissingOne) {
    engine::Engine eng;
    engine::GameObject& o = eng.CreateObject("Sign");
    auto& animatable = o.AddComponent<game::SimpleAnimatable>();
    animatable.setCurves({AnimationCurve({{0, 3}}), AnimationCurve::EaseInOut(0, 0, 0.1f, 2)});
    eng.Tick(0.02f);

    animatable.AnimateScale(1);
    // 0.3 s outlasts the 0.1 s ease, so the scale has settled at 2.
    eng.RunFor(0.3, 0.02f);
    EXPECT_EQ(o.transform().localScale, (engine::Vec3{2, 2, 2}));

    engine::LogCapture log;
    animatable.AnimateScale(2);
    EXPECT_TRUE(log.Contains("SimpleAnimatable on 'Sign': no curve 2")) << log.Text();
    EXPECT_EQ(o.transform().localScale, (engine::Vec3{2, 2, 2}));
}

}  // namespace
