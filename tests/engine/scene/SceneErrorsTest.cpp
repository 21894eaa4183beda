/*
 * Feeds the scene loader broken scene texts and the configured calls unsuitable arguments, and
 * checks what is reported and what stays untouched. A bad scene must fail the load as a whole,
 * with a message that leads to the faulty spot, while the scene already running carries on. A bad
 * argument is found only when the call is made, so it goes to the log instead and the call is
 * skipped. Both halves use the Recorder component as the thing being loaded and called.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SceneTestComponents.h"
#include "engine/core/Log.h"

namespace {

// One broken scene text and the pieces its error message must contain. The pieces are looked for
// separately, so the wording between them is free to change.
struct BadScene {
    const char* what;
    const char* json;
    std::vector<const char*> mustMention;
};

class SceneErrorsTest : public ::testing::TestWithParam<BadScene> {};

// Loads a good scene first, then the bad one over it. Only a SerializationError is caught; an
// exception of another type leaves the body and fails the test by itself.
TEST_P(SceneErrorsTest, FailsWithOneMessageNamingFileObjectAndFieldAndKeepsTheRunningScene) {
    engine::Engine eng;
    eng.LoadSceneFromJson(
        "Good", R"({ "objects": [ { "id": 1, "name": "Alive", "components": [ { "type": "Recorder" } ] } ] })",
        "good.json");
    const BadScene& bad = GetParam();
    try {
        eng.LoadSceneFromJson("Bad", bad.json, "scenes/bad.json");
        // FAIL returns from the test here, so the checks on the kept scene run only after the
        // expected exception.
        FAIL() << bad.what << ": loaded";
    } catch (const engine::SerializationError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("scenes/bad.json"), std::string::npos) << message;
        for (const char* needle : bad.mustMention) EXPECT_NE(message.find(needle), std::string::npos) << message;
    }
    EXPECT_EQ(eng.activeScene().name(), "Good");
    ASSERT_NE(eng.activeScene().Find("Alive"), nullptr);
    // Finding the object is not enough: its component must still be enabled, so a failed load may
    // not have begun to take the old scene down.
    EXPECT_TRUE(eng.activeScene().Find("Alive")->GetComponent<scene_test::Recorder>()->isActiveAndEnabled());
}

// 4294967297 is 2^32 + 1, which would become 1 if cut to 32 bits; in the reference case object 1
// exists, so a cut id would quietly find it. 1e39 is above the largest float, about 3.4e38, but
// fits a double. 1e400 fits neither, so the parser itself refuses it and the message names no
// object. For a duplicate id or a second parent, the blame falls on the later object. A fractional
// id is no use for naming the object, so only the name is expected.
INSTANTIATE_TEST_SUITE_P(
    BadInput, SceneErrorsTest,
    ::testing::Values(
        BadScene{"invalid JSON", R"({ "objects": [ { "id": 1, )", {"invalid JSON"}},
        BadScene{"unknown type",
                 R"({ "objects": [ { "id": 4, "name": "Chef", "components": [ { "type": "Nope" } ] } ] })",
                 {"object 4 'Chef'", "unknown component type 'Nope'"}},
        BadScene{
            "wrong field type",
            R"({ "objects": [ { "id": 5, "name": "Chef", "components": [ { "type": "Recorder", "fields": { "_value": "fast" } } ] } ] })",
            {"object 5 'Chef'", "_value", "expected a whole number, got \"fast\""}},
        BadScene{
            "missing reference",
            R"({ "objects": [ { "id": 6, "name": "Chef", "components": [ { "type": "Recorder", "fields": { "_other": { "ref": 99 } } } ] } ] })",
            {"object 6 'Chef'", "_other", "missing object 99"}},
        BadScene{
            "unknown field",
            R"({ "objects": [ { "id": 7, "name": "Chef", "components": [ { "type": "Recorder", "fields": { "_valeu": 1 } } ] } ] })",
            {"object 7 'Chef'", "_valeu", "no such field"}},
        BadScene{
            "reference to a component that is not there",
            R"({ "objects": [ { "id": 8, "name": "Chef", "components": [ { "type": "Recorder", "fields": { "_other": { "ref": 9 } } } ] },
                                   { "id": 9, "name": "Empty" } ] })",
            {"object 8 'Chef'", "_other", "no matching component"}},
        BadScene{
            "child listed twice",
            R"({ "objects": [ { "id": 1, "name": "P", "children": [3] }, { "id": 2, "name": "Q", "children": [3] }, { "id": 3, "name": "R" } ] })",
            {"object 2 'Q'", "children", "two parents"}},
        BadScene{"duplicate id",
                 R"({ "objects": [ { "id": 1, "name": "P" }, { "id": 1, "name": "Q" } ] })",
                 {"object 1 'Q'", "duplicate id"}},
        // Values go through the same checked conversions as the configuration's.
        BadScene{
            "fraction in a whole-number field",
            R"({ "objects": [ { "id": 5, "name": "Chef", "components": [ { "type": "Recorder", "fields": { "_value": 2.7 } } ] } ] })",
            {"object 5 'Chef'", "field '_value'", "expected a whole number, got 2.7"}},
        BadScene{
            "whole number beyond an int",
            R"({ "objects": [ { "id": 5, "name": "Chef", "components": [ { "type": "Recorder", "fields": { "_value": 10000000000 } } ] } ] })",
            {"object 5 'Chef'", "field '_value'", "from -2147483648 to 2147483647, got 10000000000"}},
        BadScene{
            "number beyond a float",
            R"({ "objects": [ { "id": 5, "name": "Chef", "components": [ { "type": "Recorder", "fields": { "_speed": 1e39 } } ] } ] })",
            {"object 5 'Chef'", "field '_speed'", "got 1e+39"}},
        BadScene{"number beyond a double",
                 R"({ "objects": [ { "id": 5, "name": "Chef", "transform": { "rotation": 1e400 } } ] })",
                 {"invalid JSON", "1e400"}},
        BadScene{"position beyond a float",
                 R"({ "objects": [ { "id": 5, "name": "Chef", "transform": { "position": [0, 1e39] } } ] })",
                 {"object 5 'Chef'", "field 'transform.position'", "got 1e+39"}},
        BadScene{"fractional id",
                 R"({ "objects": [ { "id": 2.5, "name": "Chef" } ] })",
                 {"'Chef'", "field 'id'", "got 2.5"}},
        BadScene{"child id beyond an int",
                 R"({ "objects": [ { "id": 1, "name": "P", "children": [4294967297] } ] })",
                 {"object 1 'P'", "field 'children'", "got 4294967297"}},
        BadScene{
            "reference id beyond an int",
            R"({ "objects": [ { "id": 1, "name": "Chef", "components": [ { "type": "Recorder", "fields": { "_other": { "ref": 4294967297 } } } ] } ] })",
            {"object 1 'Chef'", "_other", "got 4294967297"}},
        BadScene{
            "fraction in a list of whole numbers",
            R"({ "objects": [ { "id": 1, "name": "Chef", "components": [ { "type": "Recorder", "fields": { "_counts": [1, 2.5] } } ] } ] })",
            {"object 1 'Chef'", "_counts[1]", "expected a whole number, got 2.5"}},
        BadScene{"number beyond a float in a configured call",
                 R"({ "objects": [ { "id": 1, "name": "Chef", "components": [ { "type": "Recorder", "fields": {
                     "_actions": [ { "target": { "ref": 1 }, "method": "Add", "argument": 1e39 } ] } } ] } ] })",
                 {"object 1 'Chef'", "_actions[0]", "'argument'", "got 1e+39"}}));

}  // namespace

namespace {

// Object 1 "Chef" with a Recorder whose one configured call is `component`.`method`(`argument`)
// on object `target`; object 2 "Hat" beside it.
nlohmann::json CallScene(int target, const char* component, const char* method, const nlohmann::json& argument) {
    const nlohmann::json call = {
        {"target", {{"ref", target}}}, {"component", component}, {"method", method}, {"argument", argument}};
    // array() is written out because a brace list holding one json value may be taken as a copy of
    // that value, and the loader needs lists here even for a single entry.
    const nlohmann::json recorder = {{"type", "Recorder"}, {"fields", {{"_actions", nlohmann::json::array({call})}}}};
    const nlohmann::json chef = {{"id", 1}, {"name", "Chef"}, {"components", nlohmann::json::array({recorder})}};
    const nlohmann::json hat = {{"id", 2}, {"name", "Hat"}};
    return {{"objects", nlohmann::json::array({chef, hat})}};
}

// A configured call whose argument the method cannot take is reported, and not made with a
// guessed value (a text used to throw out of the frame, a fraction was cut to a whole number).
TEST(ConfiguredCallTest, AnArgumentTheMethodCannotTakeIsLoggedAndTheCallNotMade) {
    // One argument, with the total it must leave in the Recorder and the text it must log.
    struct Case {
        nlohmann::json argument;
        int calls;           // after the call; the method adds its argument
        const char* logged;  // "" when nothing is wrong
    };
    // A text is accepted if the whole of it is a number: "4" adds 4, while "3abc" is refused and
    // not read as 3. A number with a decimal point is accepted if its value is whole, so 2.0 adds
    // 2 but 2.7 is refused. 3e9 is whole yet above 2147483647.
    const Case cases[] = {
        {3, 3, ""},
        {"4", 4, ""},
        {2.0, 2, ""},
        {"abc", 0, "argument \"abc\" is not a number"},
        {2.7, 0, "is not a whole number"},
        {"3abc", 0, "is not a number"},
        {3e9, 0, "is not a whole number from -2147483648 to 2147483647"},
    };
    for (const Case& c : cases) {
        // The cases have no names, so the argument itself marks which one failed.
        SCOPED_TRACE(c.argument.dump());
        engine::Engine eng;
        // The target is object 1, so the Recorder's call comes back to itself. Going through JSON
        // text gives the argument the type it would have in a scene file.
        eng.LoadSceneFromJson("Calls", CallScene(1, "Recorder", "Add", c.argument).dump(), "calls.json");
        auto* recorder = eng.activeScene().Find("Chef")->GetComponent<scene_test::Recorder>();
        // Made after the load, so the check for an empty log concerns the call alone.
        engine::LogCapture log;
        // A refused argument must not throw either, since an exception here would end the frame
        // that made the call.
        EXPECT_NO_THROW(engine::InvokeAll(recorder->_actions));
        EXPECT_EQ(recorder->calls, c.calls);
        if (*c.logged) {
            EXPECT_TRUE(log.Contains("Configured call Recorder.Add on 'Chef'")) << log.Text();
            EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        } else {
            EXPECT_EQ(log.Text(), "");
        }
    }
}

// The component name "GameObject" addresses the target itself: Hat has no components at all, yet
// the call must reach it.
TEST(ConfiguredCallTest, SetActiveTakesTrueOrFalseAndRefusesOtherTexts) {
    engine::Engine eng;
    // Hat is the target and not Chef, so the object holding the call stays active and can make it
    // a second time.
    eng.LoadSceneFromJson("Calls", CallScene(2, "GameObject", "SetActive", "false").dump(), "calls.json");
    auto* recorder = eng.activeScene().Find("Chef")->GetComponent<scene_test::Recorder>();
    engine::InvokeAll(recorder->_actions);
    EXPECT_FALSE(eng.activeScene().Find("Hat")->activeSelf());
    // Changes the argument in the loaded call directly. "off" is neither true nor false, so it is
    // tried as a number, and the message says that this failed.
    recorder->_actions[0].argument = std::string("off");
    engine::LogCapture log;
    EXPECT_NO_THROW(engine::InvokeAll(recorder->_actions));
    EXPECT_TRUE(log.Contains("Configured call GameObject.SetActive on 'Hat': the argument \"off\" is not a number"))
        << log.Text();
}

}  // namespace
