// Scale and fade animations run frame by frame on their owner, and the curves they play
// backwards.
#include "game/ui/BasicAnimations.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

namespace {

using engine::AnimationCurve;
using engine::CurveKey;
using game::BasicAnimations;

// Flipping maps a key's time t to first + last - t and reverses the order of the keys. For the
// late start the sum is 0.5 + 1.5 = 2, so the key at 0.6 moves to 1.4 and the span still runs from
// 0.5 to 1.5.
TEST(BasicAnimationsTest, FlipCurvePlaysTheValuesBackwardsOverTheSameSpan) {
    struct Case {
        std::string what;
        std::vector<CurveKey> keys;
        std::vector<float> times, values;
    };
    const std::vector<Case> cases = {
        {"one key stays", {{0.3f, 5}}, {0.3f}, {5}},
        {"0 to 1 becomes 1 to 0", {{0, 0}, {1, 1}}, {0, 1}, {1, 0}},
        {"uneven gaps come in reverse order", {{0, 0}, {0.2f, 0.5f}, {1, 1}}, {0, 0.8f, 1}, {1, 0.5f, 0}},
        {"a late start is kept", {{0.5f, 2}, {0.6f, 3}, {1.0f, 4}, {1.5f, 5}}, {0.5f, 1.0f, 1.4f, 1.5f}, {5, 4, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AnimationCurve flipped = BasicAnimations::FlipCurve(AnimationCurve(c.keys));
        // Stops the test on a wrong count, since the loop below indexes the flipped keys by the
        // original's length.
        ASSERT_EQ(flipped.length(), c.keys.size());
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            // Times come out of float arithmetic and need a tolerance; values are only moved to
            // another key.
            EXPECT_NEAR(flipped.keys()[i].time, c.times[i], 1e-6f) << i;
            EXPECT_FLOAT_EQ(flipped.keys()[i].value, c.values[i]) << i;
        }
    }
    EXPECT_TRUE(BasicAnimations::FlipCurve(AnimationCurve()).empty());
}

TEST(BasicAnimationsTest, AFlippedCurveIsTheOriginalBackwardsBetweenKeysToo) {
    const AnimationCurve flipped = BasicAnimations::FlipCurve(
        AnimationCurve({CurveKey{0, 0, 1, 2, 0.1f, 0.2f}, CurveKey{1, 1, 3, 4, 0.3f, 0.4f}}));
    // Running backwards turns a key's arriving side into its leaving side. The two slopes
    // therefore trade places and change sign, 3 and 4 becoming -4 and -3, while the two weights
    // trade places and keep their sign.
    EXPECT_EQ(flipped.keys()[0], (CurveKey{0, 1, -4, -3, 0.4f, 0.3f}));
    EXPECT_EQ(flipped.keys()[1], (CurveKey{1, 0, -2, -1, 0.2f, 0.1f}));

    const AnimationCurve pop = AnimationCurve::Pop(0.5f, 0.0f, 1.2f, 1.0f);
    const AnimationCurve back = BasicAnimations::FlipCurve(pop);
    // Comparing between the keys catches a wrong slope, which the key values alone would not show.
    for (float t = 0.0f; t <= 0.5f; t += 0.05f) EXPECT_NEAR(back.Evaluate(t), pop.Evaluate(0.5f - t), 1e-4f) << t;
    EXPECT_FLOAT_EQ(BasicAnimations::FlipCurve(AnimationCurve::Linear(0, 0, 1, 1)).Evaluate(0.25f), 0.75f);
}

// An owner that does nothing of its own, and a target beside it.
class BasicAnimationsRunTest : public ::testing::Test {
protected:
    // The owner is a plain component whose only part here is to carry the routines. It must be
    // built before the target, which hangs under its object, and before the animations, so the
    // order of the members below matters.
    BasicAnimationsRunTest()
        : owner(eng.CreateObject("Owner").AddComponent<engine::SpriteRenderer>()),
          target(eng.CreateObject("Target", &owner.gameObject())),
          animations(owner) {
        eng.Tick(0.02f);  // a first frame: frames from now on last 0.02 s
    }
    engine::Vec3 Scale() const { return target.transform().localScale; }

    engine::Engine eng;
    engine::SpriteRenderer& owner;
    engine::GameObject& target;
    BasicAnimations animations;
};

TEST_F(BasicAnimationsRunTest, ACurveEndingAtTimeZeroSetsTheFinalScaleAtOnce) {
    // The curve has no length, so the call applies 0.5 * 3 = 1.5 itself and returns an empty
    // handle. The final value goes to z as well.
    const engine::RoutineHandle h =
        animations.AnimateScale(target.transform(), AnimationCurve({{0, 0.5f}}), false, 3.0f);
    EXPECT_FALSE(h) << "nothing left to run";
    EXPECT_EQ(Scale(), (engine::Vec3{1.5f, 1.5f, 1.5f}));
}

TEST_F(BasicAnimationsRunTest, TheScaleFollowsTheCurveWithZAtOneAndEndsOnTheLastValue) {
    animations.AnimateScale(target.transform(), AnimationCurve::Linear(0, 0, 0.1f, 1), false, 2.0f);
    EXPECT_EQ(Scale(), (engine::Vec3{0, 0, 1})) << "the first value is set when it starts";
    float previous = 0.0f;
    for (int frame = 0; frame < 3; ++frame) {
        eng.Tick(0.02f);
        EXPECT_GT(Scale().x, previous);
        EXPECT_LT(Scale().x, 2.0f);
        EXPECT_EQ(Scale().y, Scale().x);
        EXPECT_EQ(Scale().z, 1.0f) << "z stays 1 while it runs";
        previous = Scale().x;
    }
    // Three frames make 0.06 s of a 0.1 s line, which is 0.6 of the way to a scale of 2, or 1.2.
    EXPECT_NEAR(Scale().x, 2.0f * 0.06f / 0.1f, 1e-4f) << "the curve's value at the time run so far";
    eng.RunFor(0.2, 0.02f);
    // When the curve ends, z takes the final scale too, unlike during the run.
    EXPECT_EQ(Scale(), (engine::Vec3{2, 2, 2}));
}

TEST_F(BasicAnimationsRunTest, AFlippedScaleRunsBackAndStoppingTheOwnerStopsIt) {
    animations.AnimateScale(target.transform(), AnimationCurve::EaseInOut(0, 0, 1, 1), true, 1.0f);
    // The flipped curve starts from its old end, so the scale is 1 before the first frame.
    EXPECT_FLOAT_EQ(Scale().x, 1.0f);
    eng.Tick(0.02f);
    const engine::Vec3 stopped = Scale();
    EXPECT_LT(stopped.x, 1.0f);
    // The routine belongs to the owner and not to the target whose scale it changes, so stopping
    // the owner freezes the target where it is. The 2 s that follow are longer than the curve, so
    // a routine still alive would show.
    owner.StopAllRoutines();
    eng.RunFor(2.0, 0.02f);
    EXPECT_EQ(Scale(), stopped);
}

TEST_F(BasicAnimationsRunTest, AlphaFadesKeepTheColourOfImagesAndSpriteRenderers) {
    auto& image = target.AddComponent<engine::UiImage>();
    auto& sprite = eng.CreateObject("Sprite", &target).AddComponent<engine::SpriteRenderer>();
    // Both components go through the same steps. They have no shared colour interface here, so the
    // two lambdas pick the concrete type by comparing pointers.
    for (engine::Component* c : std::vector<engine::Component*>{&image, &sprite}) {
        const engine::Color start{0.2f, 0.4f, 0.6f, 1.0f};
        auto setColor = [&](engine::Color col) {
            if (c == &image) image.setColor(col);
            else sprite.setColor(col);
        };
        auto color = [&] { return c == &image ? image.color() : sprite.color(); };
        setColor(start);
        animations.AnimateAlpha(*c, AnimationCurve::Linear(0, 0, 0.1f, 1), true);  // flipped: 1 to 0
        EXPECT_FLOAT_EQ(color().a, 1.0f);
        eng.Tick(0.02f);
        EXPECT_GT(color().a, 0.0f);
        EXPECT_LT(color().a, 1.0f);
        eng.RunFor(0.2, 0.02f);
        // Compares exactly: the fade has to land on an alpha of 0 and leave red, green and blue as
        // they were set.
        EXPECT_EQ(color(), (engine::Color{0.2f, 0.4f, 0.6f, 0.0f}));
    }
}

TEST_F(BasicAnimationsRunTest, AlphaOfAnythingElseFails) {
    auto& button = target.AddComponent<engine::Button>();
    try {
        animations.AnimateAlpha(button, AnimationCurve::Linear(0, 0, 1, 1), false);
        ADD_FAILURE() << "accepted a button";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Object type is inconsistent.");
    }
}

}  // namespace
