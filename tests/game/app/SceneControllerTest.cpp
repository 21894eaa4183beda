/*
 * Checks how a level hands over to the loading scene. StartLoadingScene and StartLoadingNextLevel
 * save the target's name, raise OnStartLoadingScene and show the preloading screen within the
 * call, while the scene itself changes in later ticks. The controller's instance, its event and
 * the name in Loading are static, so the fixture resets what outlives an engine. The scenes are
 * small JSON texts, and a recording store shows what was committed together.
 */
#include "game/app/SceneController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game/app/Loading.h"
#include "tests/engine/store/TempFolder.h"
#include "tests/game/common/RecordingStore.h"

namespace {

namespace fs = std::filesystem;
using game::SceneController;

// The smallest level the controller works in. The screen starts inactive, so the tests can tell
// when the controller shows it and when it hides it again.
constexpr const char* kLevelScene = R"({ "objects": [
    { "id": 1, "name": "SceneController", "components": [
        { "type": "SceneController", "fields": { "_preloadingScreen": { "ref": 2 } } } ] },
    { "id": 2, "name": "PreloadingScreen", "active": false } ] })";

// The name must be exactly "Level " and a number without sign, extra space or trailing letters.
// 2147483647 is the largest 32-bit int, so counting on from it would overflow and there is no next
// level.
TEST(SceneControllerNextLevelTest, CountsOnFromTheActiveLevelsNumber) {
    struct Case {
        const char* active;
        const char* next;  // null: no next level
    };
    const Case cases[] = {
        {"Level 0", "Level 1"},        {"Level 9", "Level 10"}, {"Level 123", "Level 124"}, {"Loading", nullptr},
        {"Level ", nullptr},           {"Level x", nullptr},    {"Level 1a", nullptr},      {"Level -1", nullptr},
        {"Level 2147483647", nullptr}, {"level 3", nullptr},    {"Level  3", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        const std::optional<std::string> next = SceneController::NextLevelName(c.active);
        if (c.next) EXPECT_EQ(next, std::optional<std::string>(c.next));
        else EXPECT_FALSE(next);
    }
}

class SceneControllerTest : public ::testing::Test {
protected:
    engine::test::TempFolder temp;
    // Declared after `temp`, so the engine is destroyed while its resource folder still exists.
    std::unique_ptr<engine::Engine> eng;

    void SetUp() override {
        game::Loading::ResetProcessState();
        // Handlers of these tests capture locals and the fixture by reference. One left in the
        // static event would be called after those are gone, so the event is cleared before and
        // after each test.
        SceneController::OnStartLoadingScene.Clear();
        fs::create_directories(temp.Path() / "scenes");
        // The only scene file on the disk. Levels come from kLevelScene, but the controller loads
        // "Loading" by name through the resource store.
        std::ofstream(temp.Path() / "scenes/Loading.json")
            << R"({ "objects": [ { "id": 1, "name": "LoadingScreen" } ] })";
        engine::EngineServices services;
        services.resources = std::make_unique<engine::ResourceStore>(temp.Path());
        services.store = std::make_unique<game_test::RecordingStore>();
        eng = std::make_unique<engine::Engine>(std::move(services));
    }
    // The cast holds because SetUp puts a RecordingStore into every engine of this fixture.
    game_test::RecordingStore& saves() const { return static_cast<game_test::RecordingStore&>(eng->store()); }
    void TearDown() override {
        SceneController::OnStartLoadingScene.Clear();
        game::Loading::ResetProcessState();
    }
    engine::GameObject& Screen() const { return *eng->activeScene().Find("PreloadingScreen"); }
};

TEST_F(SceneControllerTest, StartLoadingSceneSavesTheNameAndChangesToTheLoadingSceneBehindTheScreen) {
    eng->LoadSceneFromJson("Level 4", kLevelScene, "Level 4.json");
    ASSERT_NE(SceneController::instance(), nullptr);
    EXPECT_EQ(SceneController::staticPreloadingScreen(), &Screen());

    bool screenHiddenWhenRaised = false;
    // Records the screen's state at the moment of the event, which proves the order: handlers run
    // first and the screen appears afterwards.
    SceneController::OnStartLoadingScene +=
        engine::Delegate<>::FromCallable([&] { screenHiddenWhenRaised = !Screen().activeSelf(); });
    SceneController::StartLoadingScene(*eng, "Restaurants/Level 7");
    // Everything up to the start of the load happens within the call.
    EXPECT_TRUE(screenHiddenWhenRaised);
    EXPECT_TRUE(Screen().activeSelf());
    EXPECT_EQ(game::Loading::sceneToLoad(), "Restaurants/Level 7");
    EXPECT_EQ(eng->store().GetString(game::Loading::_scenePrefName), "Restaurants/Level 7");
    // The load has only been started here, so the level is still active and its objects can still
    // be used.
    EXPECT_EQ(eng->activeScene().name(), "Level 4");

    // The load takes some frames. The limit of five makes a load that never ends fail the test
    // instead of hanging it.
    for (int i = 0; i < 5 && eng->activeScene().name() != "Loading"; ++i) eng->Tick(0.02f);
    EXPECT_EQ(eng->activeScene().name(), "Loading");
    // The level's controller went with its scene, so the static pointers must be null and not
    // point to destroyed objects.
    EXPECT_EQ(SceneController::instance(), nullptr);
    EXPECT_EQ(SceneController::staticPreloadingScreen(), nullptr);
}

// If the game stopped between separate commits, the save could name the new restaurant and still
// hold the old one's state. The name and the handlers' writes must therefore reach the store as
// one commit.
TEST_F(SceneControllerTest, TheSceneNameAndWhatTheStartOfLoadingResetsAreOneCommit) {
    eng->LoadSceneFromJson("Level 4", kLevelScene, "Level 4.json");
    // Holders of restaurant-bound state resetting it, each with a save of its own.
    SceneController::OnStartLoadingScene +=
        engine::Delegate<>::FromCallable([&] { eng->store().SetString("affector_indexes_info", "0 0"); });
    SceneController::OnStartLoadingScene += engine::Delegate<>::FromCallable([&] { eng->store().DeleteKey("boosts"); });
    // Written before `before` is read, so that its own commit is not counted.
    eng->store().SetInt("boosts", 1);
    // Nothing ticks between the passes, so the active scene is still "Level 4" in both and the
    // next level is "Level 5" each time.
    for (const bool next : {true, false}) {
        SCOPED_TRACE(next ? "the next level" : "a named scene");
        const std::size_t before = saves().commitCount();
        if (next) EXPECT_TRUE(SceneController::StartLoadingNextLevel(*eng));
        else SceneController::StartLoadingScene(*eng, "Level 7");
        EXPECT_EQ(saves().commitCount(), before + 1);
        const auto& saved = saves().committed();
        EXPECT_EQ(game_test::RecordingStore::Text(saved, game::Loading::_scenePrefName), next ? "Level 5" : "Level 7");
        EXPECT_EQ(game_test::RecordingStore::Text(saved, "affector_indexes_info"), "0 0");
        EXPECT_FALSE(saved.contains("boosts"));
    }
}

TEST_F(SceneControllerTest, StartLoadingNextLevelSavesTheFollowingNumber) {
    eng->LoadSceneFromJson("Level 9", kLevelScene, "Level 9.json");
    // Going from 9 to 10 shows that the number is counted on as a whole and not as a last digit.
    EXPECT_TRUE(SceneController::StartLoadingNextLevel(*eng));
    EXPECT_EQ(eng->store().GetString(game::Loading::_scenePrefName), "Level 10");
    for (int i = 0; i < 5 && eng->activeScene().name() != "Loading"; ++i) eng->Tick(0.02f);
    EXPECT_EQ(eng->activeScene().name(), "Loading");
}

TEST_F(SceneControllerTest, OutsideALevelNothingIsSavedOrLoaded) {
    eng->LoadSceneFromJson("Loading", R"({ "objects": [] })", "Loading.json");
    engine::LogCapture log;
    int raised = 0;
    SceneController::OnStartLoadingScene += engine::Delegate<>::FromCallable([&] { ++raised; });
    // "Loading" has no number to count on from, so the call returns false before it writes
    // anything.
    EXPECT_FALSE(SceneController::StartLoadingNextLevel(*eng));
    EXPECT_FALSE(eng->store().HasKey(game::Loading::_scenePrefName));
    EXPECT_TRUE(log.Contains("\"Loading\" is no level scene")) << log.Text();

    // The name is saved for the next launch, but without a level's controller nothing loads.
    SceneController::StartLoadingScene(*eng, "Level 3");
    EXPECT_EQ(eng->store().GetString(game::Loading::_scenePrefName), "Level 3");
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(log.Contains("the loading scene is not loaded")) << log.Text();
}

TEST_F(SceneControllerTest, AFailedLoadHidesTheScreenAgain) {
    // With the scene file gone the load fails in a later tick, not in the call. The screen is
    // therefore shown at first and has to be hidden again, or the player would be stuck behind it
    // in a level that still runs.
    fs::remove(temp.Path() / "scenes/Loading.json");
    eng->LoadSceneFromJson("Level 2", kLevelScene, "Level 2.json");
    engine::LogCapture log;
    SceneController::StartLoadingScene(*eng, "Level 3");
    EXPECT_TRUE(Screen().activeSelf());
    for (int i = 0; i < 5; ++i) eng->Tick(0.02f);
    EXPECT_EQ(eng->activeScene().name(), "Level 2");
    EXPECT_FALSE(Screen().activeSelf());
    EXPECT_TRUE(log.Contains("Scene 'Loading' could not be loaded")) << log.Text();
}

}  // namespace
