/*
 * Checks engine::AnimationCurve: the values it gives on, between and outside its keys, the time
 * order it keeps them in, and the JSON form it has in scene data. Evaluation runs from a table of
 * small curves whose expected values can be worked out by hand. The scene tests go through Read,
 * which drives a FieldVisitor as loading does, so malformed data surfaces as a SerializationError
 * thrown out of that helper.
 */
#include "engine/animation/AnimationCurve.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <string>
#include <vector>

namespace {

using engine::AnimationCurve;
using engine::CurveKey;
using nlohmann::json;

// Tangents are slopes in value per second and default to flat; the weights keep the defaults of
// CurveKey.
CurveKey Key(float t, float v, float in = 0.0f, float out = 0.0f) { return CurveKey{t, v, in, out}; }

TEST(AnimationCurveTest, EvaluationTable) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::string what;
        AnimationCurve curve;
        float time;
        float expected;
    };
    const AnimationCurve three({Key(0, 0), Key(1, 10), Key(3, 4)});
    // Expected values follow cubic Hermite interpolation. Flat tangents at 0.25 give 3 * 0.0625 -
    // 2 * 0.015625 = 0.15625. Halfway, an out tangent adds an eighth of slope times segment length
    // and an in tangent takes as much away: slope 2 over 1 s shifts 0.5 to 0.75 or 0.25, and slope
    // 1 over 2 s lifts 0 to 0.25. Where two keys share a time, the later one given decides the
    // value at that time.
    const std::vector<Case> cases = {
        {"no keys", AnimationCurve(), 0.5f, 0.0f},
        {"single key before it", AnimationCurve({Key(0.5f, 7)}), -1.0f, 7.0f},
        {"single key on it", AnimationCurve({Key(0.5f, 7)}), 0.5f, 7.0f},
        {"single key after it", AnimationCurve({Key(0.5f, 7)}), 3.0f, 7.0f},
        {"before the first key clamps", three, -2.0f, 0.0f},
        {"after the last key clamps", three, 9.0f, 4.0f},
        {"on the first key", three, 0.0f, 0.0f},
        {"on a middle key", three, 1.0f, 10.0f},
        {"on the last key", three, 3.0f, 4.0f},
        {"flat tangents ease", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {"flat tangents halfway", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {"slope tangents are straight", AnimationCurve::Linear(0, 0, 1, 1), 0.25f, 0.25f},
        {"a steep out tangent leads", AnimationCurve({Key(0, 0, 0, 2), Key(1, 1)}), 0.5f, 0.75f},
        {"a steep in tangent lags", AnimationCurve({Key(0, 0), Key(1, 1, 2, 0)}), 0.5f, 0.25f},
        {"tangents are per second over a longer segment", AnimationCurve({Key(0, 0, 0, 1), Key(2, 0)}), 1.0f, 0.25f},
        {"an infinite tangent holds the value", AnimationCurve({Key(0, 3, 0, inf), Key(1, 9)}), 0.9f, 3.0f},
        {"keys given out of order are sorted", AnimationCurve({Key(1, 10), Key(0, 0)}), 0.0f, 0.0f},
        {"two keys at one time jump", AnimationCurve({Key(0, 0), Key(1, 5), Key(1, 50), Key(2, 50)}), 1.0f, 50.0f},
        {"second segment", AnimationCurve({Key(0, 0), Key(1, 10), Key(2, 20)}), 1.5f, 15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
    }
}

TEST(AnimationCurveTest, PopRisesToItsPeakWithoutPassingItAndSettles) {
    const AnimationCurve pop = AnimationCurve::Pop(0.5f, 0.0f, 1.2f, 1.0f);
    EXPECT_FLOAT_EQ(pop.duration(), 0.5f);
    EXPECT_FLOAT_EQ(pop.Evaluate(0.0f), 0.0f);
    // The peak is expected at 0.3 s, which is 60% of the 0.5 s duration.
    EXPECT_FLOAT_EQ(pop.Evaluate(0.3f), 1.2f);
    EXPECT_FLOAT_EQ(pop.Evaluate(0.5f), 1.0f);
    // Checking the keys alone would miss a curve that bulges above the peak between them, so the
    // whole span is sampled, with a little slack for float rounding.
    for (float t = 0.0f; t <= 0.5f; t += 0.01f) EXPECT_LE(pop.Evaluate(t), 1.2f + 1e-5f) << t;
    // Halfway through the rise a curve with flat tangents at both ends would stand at exactly 0.6,
    // half of 1.2. Being above that shows that the start is steep.
    EXPECT_GT(pop.Evaluate(0.15f), 0.6f) << "a pop starts quickly";
}

TEST(AnimationCurveTest, AddKeyKeepsTimeOrder) {
    AnimationCurve curve({Key(0, 0), Key(2, 2)});
    // The new key's time lies between the two existing ones, so it must land at index 1 and not at
    // the end.
    curve.AddKey(Key(1, 5));
    ASSERT_EQ(curve.length(), 3u);
    EXPECT_FLOAT_EQ(curve.keys()[1].value, 5.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 5.0f);
}

// Reads `field` of a data object into a curve, as a scene would.
AnimationCurve Read(const json& field) {
    // The visitor looks a field up by name inside an object, so the curve data is wrapped under
    // "_curve". That name and the object description passed below are what the error test expects
    // to find in messages.
    json node{{"_curve", field}};
    engine::FieldVisitor v(engine::FieldVisitor::Mode::Read, node, nullptr, nullptr, "Level.json: object 4 'Gem'");
    AnimationCurve curve;
    v("_curve", curve);
    return curve;
}

// A key has two numbers (time, value), four (with in and out tangents) or six (with both weights);
// what is left out takes its default. The keys are listed out of time order, so the 0 s key must
// come first after reading.
TEST(AnimationCurveTest, SceneFormReadsEveryKeyLength) {
    const AnimationCurve curve =
        Read(json::parse(R"({"keys": [[0.5, 1, 0.1, 0.2, 0.4, 0.6], [0, 2], [1, 3, -1, 1]]})"));
    ASSERT_EQ(curve.length(), 3u);
    EXPECT_EQ(curve.keys()[0], (CurveKey{0, 2, 0, 0}));
    EXPECT_EQ(curve.keys()[1], (CurveKey{0.5f, 1, 0.1f, 0.2f, 0.4f, 0.6f}));
    EXPECT_EQ(curve.keys()[2], (CurveKey{1, 3, -1, 1}));
}

TEST(AnimationCurveTest, SceneFormWritesWhatItReads) {
    const AnimationCurve curve({Key(0, 1, 0.5f, -0.25f), CurveKey{0.1f, 0.9f, 0, 0, 0.5f, 0.2f}});
    json out = json::object();
    engine::FieldVisitor w(engine::FieldVisitor::Mode::Write, out, nullptr, nullptr, "scene");
    // The visitor call has the same shape for reading and writing and may change its argument, so
    // it gets a copy and the const curve stays as the reference to compare with.
    AnimationCurve copy = curve;
    w("_curve", copy);
    EXPECT_EQ(Read(out["_curve"]), curve);
    // The first key has default weights and shrinks to four numbers. The second has its own, which
    // must survive for the comparison above to hold.
    EXPECT_EQ(out["_curve"]["keys"][0].size(), 4u) << "default weights are left out";
}

TEST(AnimationCurveTest, BadSceneDataNamesTheFieldAndTheProblem) {
    struct Case {
        std::string data;
        std::string message;
    };
    // Key numbers in messages count from 0: in the fourth case [0, 1] is fine and [1, 2, 3], with
    // three numbers, is reported as key 1.
    const std::vector<Case> cases = {
        {R"([[0, 1]])", "expected a curve"},
        {R"({})", "needs a list \"keys\""},
        {R"({"keys": [[0, 1]], "wrap": "loop"})", "no field 'wrap'"},
        {R"({"keys": [[0, 1], [1, 2, 3]]})", "key 1"},
        {R"({"keys": [[0, "one"]]})", "key 0"},
        {R"({"keys": [7]})", "key 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        try {
            Read(json::parse(c.data));
            // Reached only when Read returned without throwing, that is, when the bad data was
            // taken as a curve.
            ADD_FAILURE() << "accepted";
        } catch (const engine::SerializationError& e) {
            const std::string what = e.what();
            // A message must say where the data is, which field it belongs to and what is wrong,
            // so each part is searched for separately.
            EXPECT_NE(what.find("Level.json: object 4 'Gem'"), std::string::npos) << what;
            EXPECT_NE(what.find("'_curve'"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

}  // namespace
