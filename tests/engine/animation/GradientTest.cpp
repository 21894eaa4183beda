/*
 * Checks colour gradients from two sides: evaluated at chosen times, and passed through the field
 * visitor that reads and writes them as scene data. The evaluation table covers blending, holding
 * at the ends and the fixed mode. The other tests share the Read helper, which turns JSON into a
 * gradient under a fixed object name, so that error messages can be searched for that name.
 */
#include "engine/animation/Gradient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Gradient;
using nlohmann::json;

void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST(GradientTest, EvaluationTable) {
    // Colour ends at time 1 but alpha already at 0.5. At 0.25 the colour is thus a quarter of the
    // way, (0.75, 0.25, 0), while alpha is half way, 0.5.
    const Gradient redToGreen({{0.0f, Color{1, 0, 0, 1}}, {1.0f, Color{0, 1, 0, 1}}}, {{0.0f, 0.0f}, {0.5f, 1.0f}});
    const Gradient fixed({{0.2f, Color{1, 0, 0, 1}}, {0.6f, Color{0, 0, 1, 1}}}, {}, Gradient::Mode::fixed);
    struct Case {
        std::string what;
        // A reference, so the gradients have to outlive the table; they are locals declared before
        // it.
        const Gradient& gradient;
        float time;
        Color expected;
    };
    const Gradient none;
    const std::vector<Case> cases = {
        {"no keys: opaque white", none, 0.3f, Color{1, 1, 1, 1}},
        {"colour and alpha blend on their own keys", redToGreen, 0.25f, Color{0.75f, 0.25f, 0, 0.5f}},
        {"alpha holds after its last key", redToGreen, 0.75f, Color{0.25f, 0.75f, 0, 1}},
        {"before the first key holds it", redToGreen, -1.0f, Color{1, 0, 0, 0}},
        {"after the last key holds it", redToGreen, 2.0f, Color{0, 1, 0, 1}},
        {"fixed: on a key its colour", fixed, 0.2f, Color{1, 0, 0, 1}},
        {"fixed: between keys the later one", fixed, 0.3f, Color{0, 0, 1, 1}},
        {"fixed: before the first key", fixed, 0.0f, Color{1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectColor(c.gradient.Evaluate(c.time), c.expected);
    }
}

Gradient Read(const json& field) {
    json node{{"_gradient", field}};
    engine::FieldVisitor v(engine::FieldVisitor::Mode::Read, node, nullptr, nullptr, "Level.json: object 9 'Bar'");
    Gradient g;
    v("_gradient", g);
    return g;
}

TEST(GradientTest, SceneFormRoundTrips) {
    // The keys come in reverse order and the colours in two spellings, text and a list of numbers.
    // The single alpha key holds at 0.5, so green at time 1 comes out half transparent.
    const Gradient g = Read(
        json::parse(R"({"colorKeys": [[1, "#00FF00"], [0, [1, 0, 0]]], "alphaKeys": [[0, 0.5]], "mode": "fixed"})"));
    ASSERT_EQ(g.colorKeys().size(), 2u);
    EXPECT_FLOAT_EQ(g.colorKeys()[0].time, 0.0f) << "keys are kept in time order";
    EXPECT_EQ(g.mode(), Gradient::Mode::fixed);
    ExpectColor(g.Evaluate(1.0f), Color{0, 1, 0, 0.5f});

    json out = json::object();
    engine::FieldVisitor w(engine::FieldVisitor::Mode::Write, out, nullptr, nullptr, "scene");
    Gradient copy = g;
    w("_gradient", copy);
    // The written form is read back and compared as a gradient, so it may spell the keys
    // differently from the input without failing.
    EXPECT_EQ(Read(out["_gradient"]), g);
}

TEST(GradientTest, BadSceneDataNamesTheFieldAndTheProblem) {
    struct Case {
        std::string data;
        std::string message;
    };
    const std::vector<Case> cases = {
        {R"([])", "expected a gradient"},
        {R"({"mode": "smooth"})", "\"mode\""},
        {R"({"colours": []})", "no field 'colours'"},
        {R"({"colorKeys": [[0]]})", "colorKeys[0]"},
        {R"({"colorKeys": [[0, "red"]]})", "colorKeys[0]"},
        {R"({"alphaKeys": [[0, 1], [1, "x"]]})", "alphaKeys[1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // A try block instead of EXPECT_THROW because the text of the error matters: it must hold
        // the object's context, the field's name and the problem.
        try {
            Read(json::parse(c.data));
            ADD_FAILURE() << "accepted";
        } catch (const engine::SerializationError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Level.json: object 9 'Bar'"), std::string::npos) << what;
            EXPECT_NE(what.find("_gradient"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

}  // namespace
