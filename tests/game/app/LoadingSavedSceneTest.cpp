// A saved scene name that is no restaurant the loading screen can bring up (the screen's own
// scene, a developer scene, a level whose scene is missing, a megabyte of text) is replaced by
// the first restaurant, logged on one short line, and saved as such.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game/app/Loading.h"
#include "tests/engine/store/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using game::Loading;

constexpr const char* kLoadingScene = R"({ "scene": "Loading", "objects": [
    { "id": 1, "name": "LoadingScreen", "components": [
        { "type": "Loading", "fields": { "_sceneLoadingData": "Configs/SceneLoadingData" } } ] } ] })";

constexpr const char* kAddressTable = R"({ "_categories": [
    { "categoryName": "Restaurants", "loadableItems": [
        { "sceneName": "Level 7", "assetBundleURL": "AssetBundles/restaurants" },
        { "sceneName": "Level 8", "assetBundleURL": "" } ] } ] })";

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(LoadingSavedSceneTest, ASavedSceneThatIsNoLoadableRestaurantLoadsTheFirstOne) {
    engine::test::TempFolder temp;
    const fs::path assets = temp.Path() / "assets";
    Write(assets / "scenes/Loading.json", kLoadingScene);
    Write(assets / "Configs/SceneLoadingData.json", kAddressTable);
    for (const char* scene : {"Level 0", "Level 1", "Sandbox", "Restaurants/Level 9"})
        Write(assets / "scenes" / (std::string(scene) + ".json"),
              R"({ "objects": [ { "id": 1, "name": "In )" + std::string(scene) + R"(" } ] })");

    struct Case {
        std::string saved;
        std::string loaded;
    };
    const Case cases[] = {
        {"Level 1", "Level 1"},
        {"Restaurants/Level 7", "Restaurants/Level 7"},  // a bundle scene: not among the files
        {"Events/Level 1", "Events/Level 1"},            // loaded as the scene "Level 1"
        {"Loading", "Level 0"},
        {"Sandbox", "Level 0"},
        {"Level 2", "Level 0"},              // the next level of the last restaurant: no scene
        {"Restaurants/Level 8", "Level 0"},  // no bundle, and no scene "Level 8" of the game
        {"Restaurants/Level 9", "Level 0"},  // not in the table: loaded as "Level 9", which is missing
        {"Level -1", "Level 0"},
        {"Level 1 ", "Level 0"},
        {"../scenes/Level 1", "Level 0"},
        {"a/b/Level 1", "Level 0"},
        {"level 1", "Level 0"},
        {"", "Level 0"},
        {"Level 1" + std::string(1 << 20, '1'), "Level 0"},
        {std::string(1 << 20, '\n'), "Level 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.substr(0, 20));
        Loading::ResetProcessState();
        engine::EngineServices services;
        services.resources = std::make_unique<engine::ResourceStore>(assets);
        engine::Engine eng(std::move(services));
        eng.store().SetString(Loading::_scenePrefName, c.saved);
        engine::LogCapture log;
        eng.LoadScene("Loading");
        eng.Tick(0.02f);  // the screen starts and reads the saved name
        EXPECT_EQ(Loading::sceneToLoad(), c.loaded);
        EXPECT_EQ(eng.store().GetString(Loading::_scenePrefName), c.loaded);
        EXPECT_EQ(log.Contains("Saved \"scene_to_load\""), c.loaded != c.saved) << log.Text().substr(0, 300);
        for (std::size_t start = 0, end; start < log.Text().size(); start = end + 1) {
            end = std::min(log.Text().find('\n', start), log.Text().size());
            EXPECT_LE(end - start, 250u) << log.Text().substr(start, 300);
        }
        if (c.loaded == "Level 0") {
            for (int frame = 0; frame < 200 && eng.FindObjectOfType<Loading>(true); ++frame) eng.Tick(0.02f);
            EXPECT_EQ(eng.activeScene().name(), "Level 0");
            EXPECT_NE(eng.activeScene().Find("In Level 0"), nullptr);
        }
        eng.Quit();
    }
    Loading::ResetProcessState();
}

}  // namespace
