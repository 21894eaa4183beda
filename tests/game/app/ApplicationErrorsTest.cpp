// A run that meets an exception during play: logged with where it happened, ended with its own
// exit code, and nothing of the failed action or of the teardown saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "game/app/Application.h"
#include "tests/engine/store/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// In the Update of the sixth frame it starts an action, pays, and finds that the item delivered
// is not in the order. It also saves when it starts, is destroyed and when the game quits.
class ApplicationTestFaultyAction : public engine::Component {
protected:
    void Start() override { engine().store().SetInt("started", 1); }
    void Update() override {
        if (engine().time().frameCount() < 5) return;
        engine::KeyValueStore::Transaction action(engine().store());
        engine().store().SetInt("paid", 1);
        throw std::logic_error("the item delivered is not in the order");
    }
    void OnDestroy() override { engine().store().SetInt("destroyed", 1); }
    void OnApplicationQuit() override { engine().store().SetInt("quit", 1); }
};
REGISTER_COMPONENT(ApplicationTestFaultyAction, engine::Component);

// The game's assets with one more scene, for the length of a test.
class AssetsWithFaultyScene {
public:
    AssetsWithFaultyScene() {
        const fs::path assets = _temp.Path() / "assets";
        fs::copy(engine::ResourceStore::DefaultRoot(), assets, fs::copy_options::recursive);
        std::ofstream(assets / "scenes/FaultyAction.json") << R"({ "scene": "FaultyAction", "objects": [
            { "id": 1, "name": "Counter", "children": [2] },
            { "id": 2, "name": "Cashier", "components": [ { "type": "ApplicationTestFaultyAction" } ] } ] })";
        if (const char* old = std::getenv("BISTRO_ASSETS")) _old = old;
        setenv("BISTRO_ASSETS", assets.c_str(), 1);
    }
    ~AssetsWithFaultyScene() {
        if (_old) setenv("BISTRO_ASSETS", _old->c_str(), 1);
        else unsetenv("BISTRO_ASSETS");
    }
    AssetsWithFaultyScene(const AssetsWithFaultyScene&) = delete;
    AssetsWithFaultyScene& operator=(const AssetsWithFaultyScene&) = delete;

    const fs::path& Folder() const { return _temp.Path(); }

private:
    engine::test::TempFolder _temp;
    std::optional<std::string> _old;
};

TEST(ApplicationErrorsTest, AnExceptionInAFrameIsLoggedWithWhereItHappenedAndEndsTheRunWithCode3SavingNothingOfIt) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    AssetsWithFaultyScene assets;
    const std::vector<std::vector<std::string>> runs{
        {"--headless"}, {}, {"--screenshot", (assets.Folder() / "shot.png").string()}};
    for (const std::vector<std::string>& run : runs) {
        const std::string name = run.empty() ? "windowed" : run.front();
        SCOPED_TRACE(name);
        const fs::path save = assets.Folder() / (name.substr(name.find_first_not_of('-')) + ".db");
        std::vector<std::string> args = run;
        for (const char* a : {"--level", "FaultyAction", "--seconds", "1"}) args.emplace_back(a);
        game::ApplicationOptions options = game::ApplicationOptions::Parse(args);
        options.store = save.string();
        engine::LogCapture log;
        {
            game::Application app(options);
            EXPECT_EQ(app.Run(), game::Application::kExitErrorInPlay);
        }
        for (const char* part :
             {"The game stopped on an error: Frame 6 (",
              "of scene 'FaultyAction', in Update of "
              "'Counter/Cashier' (ApplicationTestFaultyAction): the item delivered is not in the order"})
            EXPECT_TRUE(log.Contains(part)) << part << " in:\n" << log.Text();

        // The store was closed (it opens again) and holds what was saved before the failure only.
        engine::SqliteKeyValueStore store(save);
        EXPECT_EQ(store.GetInt("started"), 1);
        for (const char* key : {"paid", "destroyed", "quit"}) EXPECT_FALSE(store.HasKey(key)) << key;
    }
}

}  // namespace
