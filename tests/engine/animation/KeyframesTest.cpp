/*
 * Checks the value a keyframe track gives at a time and the curves that shape the way between two
 * keys. Tracks built from time and value pairs are evaluated against a table of expected results,
 * then the Bezier curve is tested by itself. No value comes back when there is no key at or before
 * the time asked for.
 */
#include "engine/animation/Keyframes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Curve.h"

namespace {

using engine::Curve;
using engine::Keyframes;

// The second component is twice the first, which lets the table check a further component without
// listing its value. The same curve goes on every key.
Keyframes Track(std::vector<std::pair<float, float>> keys, Curve curve = Curve::Linear()) {
    Keyframes k;
    for (auto [t, v] : keys) k.Add(Keyframes::Key{t, {v, 2 * v, 0, 1}, curve});
    return k;
}

struct Case {
    std::string what;
    Keyframes keys;
    float time;
    std::optional<float> expected;  // first component; nothing: not animated yet
};

TEST(KeyframesTest, InterpolationTable) {
    const Curve easeInOut = Curve::Bezier(0.42f, 0.0f, 0.58f, 1.0f);
    // Two worked rows: in the second segment time 2 is half of the way from 1 to 3, so 10 to 30
    // gives 20; with two keys at time 1 the later one wins, giving 50.
    const std::vector<Case> cases = {
        {"no keys", Keyframes{}, 0.5f, std::nullopt},
        {"before the first key", Track({{1, 10}, {2, 20}}), 0.5f, std::nullopt},
        {"on the first key", Track({{1, 10}, {2, 20}}), 1.0f, 10.0f},
        {"linear midway", Track({{0, 0}, {2, 10}}), 0.5f, 2.5f},
        {"second segment", Track({{0, 0}, {1, 10}, {3, 30}}), 2.0f, 20.0f},
        {"on a middle key", Track({{0, 0}, {1, 10}, {3, 30}}), 1.0f, 10.0f},
        {"after the last key holds it", Track({{0, 0}, {1, 10}}), 5.0f, 10.0f},
        {"single key holds", Track({{0.5f, 7}}), 3.0f, 7.0f},
        {"stepped holds until the next key", Track({{0, 0}, {1, 10}}, Curve::Stepped()), 0.99f, 0.0f},
        {"stepped reaches the next key on it", Track({{0, 0}, {1, 10}}, Curve::Stepped()), 1.0f, 10.0f},
        {"two keys at one time jump", Track({{0, 0}, {1, 5}, {1, 50}, {2, 60}}), 1.0f, 50.0f},
        {"bezier ease starts slow", Track({{0, 0}, {1, 100}}, easeInOut), 0.1f, 1.97f},
        {"bezier ease is symmetric midway", Track({{0, 0}, {1, 100}}, easeInOut), 0.5f, 50.0f},
        {"bezier ease ends slow", Track({{0, 0}, {1, 100}}, easeInOut), 0.9f, 98.03f},
        {"bezier overshoot", Track({{0, 0}, {1, 100}}, Curve::Bezier(0.3f, 1.6f, 0.6f, 1.0f)), 0.5f, 110.81f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto v = c.keys.Evaluate(c.time);
        ASSERT_EQ(v.has_value(), c.expected.has_value());
        if (!v) continue;
        EXPECT_NEAR((*v)[0], *c.expected, 0.05f);
        EXPECT_NEAR((*v)[1], 2 * *c.expected, 0.1f) << "every component is interpolated";
    }
}

TEST(KeyframesTest, LinearBezierEqualsLinear) {
    // With its controls at a third and two thirds of the diagonal, the curve has time and value
    // equal at every point. The step 0.125 is exact in binary, so the loop reaches 1.0 itself.
    const Curve straight = Curve::Bezier(1.0f / 3, 1.0f / 3, 2.0f / 3, 2.0f / 3);
    for (float f = 0.0f; f <= 1.0f; f += 0.125f) EXPECT_NEAR(straight.Apply(f), f, 1e-4f) << f;
}

TEST(KeyframesTest, BezierRejectsTimeControlsOutsideTheSegment) {
    // Time controls between 0 and 1 keep time from running backwards, so that every time has one
    // value. The limits themselves are accepted.
    EXPECT_THROW(Curve::Bezier(-0.1f, 0, 0.5f, 1), std::invalid_argument);
    EXPECT_THROW(Curve::Bezier(0.2f, 0, 1.5f, 1), std::invalid_argument);
    EXPECT_NO_THROW(Curve::Bezier(0, -2, 1, 3));  // values may overshoot
}

}  // namespace
