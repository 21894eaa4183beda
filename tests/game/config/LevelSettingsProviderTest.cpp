/*
 * Follows level settings from a scene file to the value shared through LevelSettingsProvider.
 * Loading a scene resolves the resource path in the component's field, SetSettings then makes
 * those settings current, and the end of that provider clears them again. Writing the scene has to
 * give back the path, and a reference that cannot be resolved has to fail the load.
 */
#include "game/config/LevelSettingsProvider.h"

#include <gtest/gtest.h>

#include "ConfigTestData.h"
#include "engine/Engine.h"
#include "engine/scene/SceneSerializer.h"

namespace game {
namespace {

engine::EngineServices TestServices() {
    engine::EngineServices services;
    // The store is rooted in the test data, so paths such as Levels/Level 0 resolve to the
    // authored test files.
    services.resources = std::make_unique<engine::ResourceStore>(config_test::DataRoot());
    return services;
}

// The value is pasted in as raw JSON, so a path has to bring its own quotes; a bare 5 arrives as a
// number.
std::string SceneWithSettings(const std::string& fieldValue) {
    return R"({ "scene": "Level 0", "objects": [ { "id": 1, "name": "Level", "components": [
        { "type": "LevelSettingsProvider", "fields": { "_levelSettings": )" +
           fieldValue + " } } ] } ] }";
}

TEST(LevelSettingsProviderTest, SceneSettingsBecomeCurrentAndEndWithTheScene) {
    engine::Engine eng(TestServices());
    eng.LoadSceneFromJson("Level 0", SceneWithSettings("\"Levels/Level 0\""), "Level 0.json");
    auto* provider = eng.FindObjectOfType<LevelSettingsProvider>();
    ASSERT_NE(provider, nullptr);
    ASSERT_NE(provider->levelSettings(), nullptr);
    EXPECT_EQ(LevelSettingsProvider::currentSettings(), nullptr);  // not before the task manager asks

    provider->SetSettings();
    ASSERT_NE(LevelSettingsProvider::currentSettings(), nullptr);
    EXPECT_EQ(LevelSettingsProvider::currentSettings()->restaurantName(), "corner_bistro");

    // Replacing the scene by an empty one ends the provider, and the current settings must not
    // outlive it.
    eng.LoadSceneFromJson("Loading", R"({ "scene": "Loading", "objects": [] })", "Loading.json");
    EXPECT_EQ(LevelSettingsProvider::currentSettings(), nullptr);
}

TEST(LevelSettingsProviderTest, AnotherScenesProviderDoesNotClearTheCurrentSettings) {
    engine::Engine eng(TestServices());
    eng.LoadSceneFromJson("Level 0", SceneWithSettings("\"Levels/Level 0\""), "Level 0.json");
    auto* first = eng.FindObjectOfType<LevelSettingsProvider>();
    auto& other = eng.CreateObject("Other").AddComponent<LevelSettingsProvider>();  // no settings of its own
    first->SetSettings();
    // Only the provider whose settings are current may clear them. This one never called
    // SetSettings, so its end has to leave the first one's settings in place.
    eng.Destroy(other.gameObject());
    EXPECT_NE(LevelSettingsProvider::currentSettings(), nullptr);
    eng.Destroy(first->gameObject());
    EXPECT_EQ(LevelSettingsProvider::currentSettings(), nullptr);
}

TEST(LevelSettingsProviderTest, SettingsPathIsWrittenBackAsItWasAuthored) {
    engine::Engine eng(TestServices());
    eng.LoadSceneFromJson("Level 0", SceneWithSettings("\"Levels/Level 0\""), "Level 0.json");
    const nlohmann::json written = engine::SceneSerializer::Write(eng.activeScene());
    EXPECT_EQ(written["objects"][0]["components"][0]["fields"]["_levelSettings"], "Levels/Level 0");
}

TEST(LevelSettingsProviderTest, ABrokenSettingsReferenceFailsTheSceneNamingFileAndField) {
    struct Case {
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {"\"Levels/Level 9\"", "Levels/Level 9"},  // missing asset
        {"5", "expected the resource path of level settings"},
        {"\"../secrets\"", "_levelSettings"},  // outside the assets folder
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps a failed load from influencing the next one.
        engine::Engine eng(TestServices());
        try {
            eng.LoadSceneFromJson("Level 0", SceneWithSettings(c.value), "Level 0.json");
            ADD_FAILURE() << "no error for " << c.value;
        } catch (const engine::SerializationError& error) {
            // The three checks look for the scene file, the field and the particular cause in the
            // same message.
            const std::string message = error.what();
            EXPECT_NE(message.find("Level 0.json"), std::string::npos) << message;
            EXPECT_NE(message.find("_levelSettings"), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace game
