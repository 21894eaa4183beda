#include <gtest/gtest.h>

#include "SceneTestComponents.h"

namespace {

struct BadScene {
    const char* what;
    const char* json;
    std::vector<const char*> mustMention;
};

class SceneErrorsTest : public ::testing::TestWithParam<BadScene> {};

TEST_P(SceneErrorsTest, FailsWithOneMessageNamingFileObjectAndFieldAndKeepsTheRunningScene) {
    engine::Engine eng;
    eng.LoadSceneFromJson("Good", R"({ "objects": [ { "id": 1, "name": "Alive", "components": [ { "type": "Recorder" } ] } ] })",
                          "good.json");
    const BadScene& bad = GetParam();
    try {
        eng.LoadSceneFromJson("Bad", bad.json, "scenes/bad.json");
        FAIL() << bad.what << ": loaded";
    } catch (const engine::SerializationError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("scenes/bad.json"), std::string::npos) << message;
        for (const char* needle : bad.mustMention) EXPECT_NE(message.find(needle), std::string::npos) << message;
    }
    EXPECT_EQ(eng.activeScene().name(), "Good");
    ASSERT_NE(eng.activeScene().Find("Alive"), nullptr);
    EXPECT_TRUE(eng.activeScene().Find("Alive")->GetComponent<scene_test::Recorder>()->isActiveAndEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, SceneErrorsTest,
    ::testing::Values(
        BadScene{"invalid JSON", R"({ "objects": [ { "id": 1, )", {"invalid JSON"}},
        BadScene{"unknown type", R"({ "objects": [ { "id": 4, "name": "Chef", "components": [ { "type": "Nope" } ] } ] })",
                 {"object 4 'Chef'", "unknown component type 'Nope'"}},
        BadScene{"wrong field type",
                 R"({ "objects": [ { "id": 5, "name": "Chef", "components": [ { "type": "Recorder", "fields": { "_value": "fast" } } ] } ] })",
                 {"object 5 'Chef'", "_value", "expected a number"}},
        BadScene{"missing reference",
                 R"({ "objects": [ { "id": 6, "name": "Chef", "components": [ { "type": "Recorder", "fields": { "_other": { "ref": 99 } } } ] } ] })",
                 {"object 6 'Chef'", "_other", "missing object 99"}},
        BadScene{"unknown field",
                 R"({ "objects": [ { "id": 7, "name": "Chef", "components": [ { "type": "Recorder", "fields": { "_valeu": 1 } } ] } ] })",
                 {"object 7 'Chef'", "_valeu", "no such field"}},
        BadScene{"reference to a component that is not there",
                 R"({ "objects": [ { "id": 8, "name": "Chef", "components": [ { "type": "Recorder", "fields": { "_other": { "ref": 9 } } } ] },
                                   { "id": 9, "name": "Empty" } ] })",
                 {"object 8 'Chef'", "_other", "no matching component"}},
        BadScene{"child listed twice",
                 R"({ "objects": [ { "id": 1, "name": "P", "children": [3] }, { "id": 2, "name": "Q", "children": [3] }, { "id": 3, "name": "R" } ] })",
                 {"object 2 'Q'", "children", "two parents"}},
        BadScene{"duplicate id", R"({ "objects": [ { "id": 1, "name": "P" }, { "id": 1, "name": "Q" } ] })",
                 {"object 1 'Q'", "duplicate id"}}));

}  // namespace
