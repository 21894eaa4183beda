/*
 * Checks the window by which the player leaves one restaurant for the next, from its locked state
 * to the change of scene. The fixture loads a small restaurant scene whose button is wired to
 * Expanse, so a click takes the route it takes in a scene file. Initialize fills the window and
 * locks it, EnableExpansionButton makes it ready if there is a next restaurant, and Expanse then
 * reports, saves the next level, raises the two events and asks for the loading scene. The events
 * and texts are static, so they are cleared before and after the tests that use the fixture.
 */
#include "game/app/MovingOutWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/app/AnalyticsManager.h"
#include "engine/resources/ContentBundleWriter.h"
#include "game/app/Loading.h"
#include "game/app/SceneController.h"
#include "game/app/SceneLoadingData.h"
#include "game/ui/LocalizationManager.h"
#include "tests/engine/store/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using game::EMovingOutWindowState;
using game::MovingOutWindow;
using game::SceneController;

// A restaurant scene with its controller, preloading screen and moving-out window. The button
// that opens the window (17) sits outside it, in the restaurant's top bar.
constexpr const char* kLevelScene = R"({ "scene": "Level 9", "objects": [
    { "id": 1, "name": "SceneController", "children": [2], "components": [
        { "type": "SceneController", "fields": { "_preloadingScreen": { "ref": 2 } } } ] },
    { "id": 2, "name": "PreloadingScreen", "active": false },
    { "id": 10, "name": "MovingOutWindow", "children": [11, 12, 13, 14, 15, 16], "components": [
        { "type": "MovingOutWindow", "fields": {
            "_currentBranchName": { "ref": 11, "component": "Text" }, "_newBranchName": { "ref": 12, "component": "Text" },
            "_currentBranchImage": { "ref": 13, "component": "Image" }, "_newBranchImage": { "ref": 14, "component": "Image" },
            "_goalText": { "ref": 15, "component": "Text" }, "_expansionButton": { "ref": 16, "component": "Button" },
            "_openWindowButtonImage": { "ref": 17, "component": "Image" },
            "_openWindowButtonSprites": ["UI/moving_out_locked", "UI/moving_out_ready"] } } ] },
    { "id": 11, "name": "CurrentName", "components": [ { "type": "Text" } ] },
    { "id": 12, "name": "NewName", "components": [ { "type": "Text" } ] },
    { "id": 13, "name": "CurrentPicture", "components": [ { "type": "Image" } ] },
    { "id": 14, "name": "NewPicture", "components": [ { "type": "Image" } ] },
    { "id": 15, "name": "Goal", "components": [ { "type": "Text" } ] },
    { "id": 16, "name": "Expand", "components": [ { "type": "Image" }, { "type": "Button", "fields": {
        "_onClick": [ { "target": { "ref": 10 }, "component": "MovingOutWindow", "method": "Expanse" } ] } } ] },
    { "id": 17, "name": "OpenMovingOut", "components": [ { "type": "Image" } ] } ] })";

// The folder is declared before the engine and so is destroyed after it. The two plain pointers
// own nothing: their objects belong to the engine.
class MovingOutWindowTest : public ::testing::Test {
protected:
    engine::test::TempFolder temp;
    std::unique_ptr<engine::Engine> eng;
    game::AnalyticsManager* kit = nullptr;
    // Part of the restaurant's scene, so it is good until that scene is replaced. Tests that go on
    // to the loading scene must not touch it afterwards.
    MovingOutWindow* window = nullptr;

    void SetUp() override {
        game::Loading::ResetProcessState();
        // Comes before the engine is built, so that handlers which the new scene's objects connect
        // are not cleared away with the old ones.
        Fresh();
        const fs::path assets = temp.Path() / "assets";
        fs::create_directories(assets / "MainConfig");
        fs::create_directories(assets / "scenes");
        // The folder in front of a restaurant's name when its picture is chosen: "bistro" becomes
        // "Pictures/Restaurants/bistro".
        std::ofstream(assets / "MainConfig/Config.json") << R"({ "_pathToRestaurantSprites": "Pictures/Restaurants" })";
        // A bare object without the real loading component. The change of scene ends here, and the
        // saved level name can be read just as the window left it.
        std::ofstream(assets / "scenes/Loading.json") << R"({ "objects": [ { "id": 1, "name": "LoadingScreen" } ] })";
        engine::EngineServices services;
        services.resources = std::make_unique<engine::ResourceStore>(assets);
        eng = std::make_unique<engine::Engine>(std::move(services));

        engine::GameObject& manager = eng->CreateObject("VRManager");
        kit = &manager.AddComponent<game::AnalyticsManager>();
        kit->SetReportFolder(temp.Path());
        eng->DontDestroyOnLoad(manager);

        // The texts of a key are in the order English, Russian. The English goal holds the level
        // tag twice and the Russian one once, so both replacement and language change show in the
        // label. They are set before a test calls Initialize, which looks them up.
        game::LocalizationManager::SetLocalizations({
            {"bistro", {"Corner Bistro", "Бистро на углу"}},
            {"diner", {"Night Diner", "Ночная закусочная"}},
            {"unknown_restaurant", {"Coming soon", "Скоро открытие"}},
            {"movingout_window_expansion_goal",
             {"Every station to level {level}: {level} is the goal", "Все до {level}"}},
            {"movingout_window_game_complete", {"The game is complete", "Игра пройдена"}},
            {"movingout_window_next_unavailable", {"The next one cannot be loaded", "Не загрузить"}},
        });
        // The scene goes by "Level 9", and the tests expect a move from it to save "Level 10", the
        // next number.
        eng->LoadSceneFromJson("Level 9", kLevelScene, "Level 9.json");
        window = eng->FindObjectOfType<MovingOutWindow>();
        ASSERT_NE(window, nullptr);
        // One frame lets the scene's components start before a test calls Initialize.
        eng->Tick(0.02f);
    }
    // The engine is still alive at this point; it is destroyed with the fixture, after the static
    // state has been cleared.
    void TearDown() override {
        Fresh();
        game::Loading::ResetProcessState();
    }
    // Tests connect lambdas that refer to their own local variables, while these events live as
    // long as the process. A handler left behind would be called in a later test with references
    // to variables that are gone.
    static void Fresh() {
        game::LocalizationManager::Reset();
        game::LocalizationManager::OnLocalizationChanged.Clear();
        SceneController::OnStartLoadingScene.Clear();
        MovingOutWindow::OnExpanse.Clear();
    }

    // The path is made of object names from the top of the active scene, parted by slashes.
    engine::GameObject& Object(const std::string& path) const {
        engine::GameObject* o = eng->activeScene().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    std::string TextOf(const std::string& path) const { return Object(path).GetComponent<engine::Text>()->text(); }
    // Gives the picture's address, not its pixels, so the tests need no image files.
    std::string SpriteOf(const std::string& path) const {
        return Object(path).GetComponent<engine::UiImage>()->sprite();
    }
    engine::Button& ExpandButton() const { return *Object("MovingOutWindow/Expand").GetComponent<engine::Button>(); }
    // A report file that was never written reads as an empty list, which is how tests show that
    // nothing was reported.
    std::vector<nlohmann::json> Reports() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(kit->ReportFile());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(MovingOutWindowTest, InitializeShowsBothRestaurantsAndTheGoalAndLocksTheButton) {
    window->Initialize("bistro", "diner", 25);
    EXPECT_EQ(window->state(), EMovingOutWindowState::locked);
    EXPECT_EQ(TextOf("MovingOutWindow/CurrentName"), "Corner Bistro");
    EXPECT_EQ(TextOf("MovingOutWindow/NewName"), "Night Diner");
    EXPECT_EQ(SpriteOf("MovingOutWindow/CurrentPicture"), "Pictures/Restaurants/bistro");
    EXPECT_EQ(SpriteOf("MovingOutWindow/NewPicture"), "Pictures/Restaurants/diner");
    EXPECT_EQ(TextOf("MovingOutWindow/Goal"), "Every station to level 25: 25 is the goal");
    EXPECT_FALSE(ExpandButton().interactable());
    // The scene lists two pictures for the button in the top bar; the first stands for locked, the
    // second for ready.
    EXPECT_EQ(SpriteOf("OpenMovingOut"), "UI/moving_out_locked");

    // The texts follow a language change; initialising again does not fill them twice over.
    window->Initialize("bistro", "diner", 25);
    game::LocalizationManager::SetLocalization(game::ELocalization::ru, eng->store());
    // Initialize is not called again after the language change: the window listens to it and fills
    // its own labels, with the level 25 it was given before.
    EXPECT_EQ(TextOf("MovingOutWindow/CurrentName"), "Бистро на углу");
    EXPECT_EQ(TextOf("MovingOutWindow/Goal"), "Все до 25");
    // Two calls of Initialize must leave one handler. With two, each language change would do the
    // work twice.
    EXPECT_EQ(game::LocalizationManager::OnLocalizationChanged.Count(), 1u);

    window->EnableExpansionButton();
    EXPECT_EQ(window->state(), EMovingOutWindowState::ready);
    EXPECT_TRUE(ExpandButton().interactable());
    EXPECT_EQ(SpriteOf("OpenMovingOut"), "UI/moving_out_ready");
}

TEST_F(MovingOutWindowTest, TheLastRestaurantShowsTheUnknownOneAndCannotBeLeft) {
    // An empty name for the next restaurant means there is none. The key "unknown_restaurant" then
    // takes its place for both the name and the picture, and the goal level 30 is not shown.
    window->Initialize("diner", "", 30);
    EXPECT_EQ(TextOf("MovingOutWindow/NewName"), "Coming soon");
    // No goal is left to reach: the window says the game is complete, in the player's language.
    EXPECT_EQ(TextOf("MovingOutWindow/Goal"), "The game is complete");
    game::LocalizationManager::SetLocalization(game::ELocalization::ru, eng->store());
    EXPECT_EQ(TextOf("MovingOutWindow/Goal"), "Игра пройдена");
    EXPECT_EQ(SpriteOf("MovingOutWindow/NewPicture"), "Pictures/Restaurants/unknown_restaurant");
    // The call is made as for any other restaurant, but without a next one the window has to stay
    // locked.
    window->EnableExpansionButton();
    EXPECT_EQ(window->state(), EMovingOutWindowState::locked);
    EXPECT_FALSE(ExpandButton().interactable());
    EXPECT_EQ(SpriteOf("OpenMovingOut"), "UI/moving_out_locked");

    int expansions = 0;
    MovingOutWindow::OnExpanse += engine::Delegate<>::FromCallable([&] { ++expansions; });
    // Called directly, past the button that cannot be clicked, to show that Expanse itself
    // refuses.
    window->Expanse();
    EXPECT_EQ(expansions, 0);
    EXPECT_FALSE(eng->store().HasKey(game::Loading::_scenePrefName));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(MovingOutWindowTest, ExpandingReportsSavesTheNextLevelThenResetsInOrderAndLoadsTheLoadingScene) {
    window->Initialize("bistro", "diner", 25);
    window->EnableExpansionButton();

    // What each subscriber finds when it runs.
    std::vector<std::string> calls;
    // Writes down what is already done when a handler runs: the saved level, the scene still
    // active and the number of reports. The "-" stands for a level not saved yet, so a wrong order
    // shows as a different string.
    auto record = [&](const std::string& who) {
        calls.push_back(who + " saved=" + eng->store().GetString(game::Loading::_scenePrefName, "-") +
                        " scene=" + eng->activeScene().name() + " reports=" + std::to_string(Reports().size()));
    };
    SceneController::OnStartLoadingScene += engine::Delegate<>::FromCallable([&] { record("affectors"); });
    MovingOutWindow::OnExpanse += engine::Delegate<>::FromCallable([&] { record("task manager"); });
    MovingOutWindow::OnExpanse += engine::Delegate<>::FromCallable([&] { record("currency"); });

    engine::LogCapture log;
    // The click reaches Expanse through the "_onClick" entry in the scene's JSON, so that wiring
    // is tested as well.
    ExpandButton().Click();
    // "Level 10" and one report in the first line show that both were done before the first event.
    // The scene is still "Level 9" in the last, so the change comes after the handlers.
    // OnStartLoadingScene runs before OnExpanse, whose handlers run in the order they were added.
    const std::vector<std::string> expected = {
        "affectors saved=Level 10 scene=Level 9 reports=1",
        "task manager saved=Level 10 scene=Level 9 reports=1",
        "currency saved=Level 10 scene=Level 9 reports=1",
    };
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(log.Contains("Vorrel.OnGameFinished")) << log.Text();
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0]["event"], "game_finished");
    EXPECT_EQ(Reports()[0]["levelComplete"], true);
    EXPECT_EQ(Reports()[0]["score"], 0.0);
    // Spent differs from locked: the move has been made, and the second call below is turned away
    // because of it.
    EXPECT_EQ(window->state(), EMovingOutWindowState::spent);
    EXPECT_FALSE(window->gameObject().activeSelf()) << "the window hides";
    EXPECT_TRUE(Object("SceneController/PreloadingScreen").activeSelf()) << "the preloading screen covers the change";

    // A second call while the level is being replaced changes nothing.
    window->Expanse();
    // Still the three calls of the first time. The window may be used here because its scene is
    // not replaced until a later frame.
    EXPECT_EQ(calls.size(), 3u);

    // The new scene comes up during the following frames, so up to five are run. After this loop
    // the window pointer is no longer good.
    for (int i = 0; i < 5 && eng->activeScene().name() != "Loading"; ++i) eng->Tick(0.02f);
    EXPECT_EQ(eng->activeScene().name(), "Loading");
    EXPECT_EQ(eng->store().GetString(game::Loading::_scenePrefName), "Level 10");
    EXPECT_EQ(SceneController::instance(), nullptr) << "the level's controller went with its scene";
    EXPECT_EQ(SceneController::staticPreloadingScreen(), nullptr);
}

TEST_F(MovingOutWindowTest, ALockedWindowDoesNotExpand) {
    window->Initialize("bistro", "diner", 25);
    int raised = 0;
    // Both events add to one counter, as neither may be raised by a locked window.
    SceneController::OnStartLoadingScene += engine::Delegate<>::FromCallable([&] { ++raised; });
    MovingOutWindow::OnExpanse += engine::Delegate<>::FromCallable([&] { ++raised; });
    engine::LogCapture log;
    // The direct call is the one that leaves the line in the log; the click after it never gets as
    // far as Expanse.
    window->Expanse();
    ExpandButton().Click();  // not interactable: no click at all
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(window->state(), EMovingOutWindowState::locked);
    EXPECT_FALSE(eng->store().HasKey(game::Loading::_scenePrefName));
    EXPECT_TRUE(log.Contains("expansion is not possible now")) << log.Text();
}

// The next restaurant ships as a content bundle: moving out happens only when its bundle is there,
// whole and of the listed version. Otherwise the window says so, and nothing is reported, saved or
// reset: the player keeps this restaurant and may try again.
TEST_F(MovingOutWindowTest, MovingOutToABundleRestaurantNeedsItsBundleWhole) {
    struct Case {
        const char* name;
        int packedVersion;  // -1: no bundle at all
        std::string spoil;  // bytes written over the packed scene
        bool moves;
    };
    // The table below asks for version 2, so a bundle packed as 1 is refused. The case that moves
    // must stay last: it saves a level and spends the window, while the others check that nothing
    // has been saved.
    const std::vector<Case> cases{
        {"no bundle", -1, "", false},
        {"a damaged scene", 2, "{ \"objects\": [] }", false},
        {"an older version", 1, "", false},
        {"the bundle as packed", 2, "", true},
    };
    // Put together as the game does it: "bundles", the platform's folder, then the address from
    // the table.
    const fs::path bundle = eng->resources().Root() / "bundles/ios/AssetBundles/next";
    // Lies outside the assets folder, so the engine can get this scene from the bundle and from
    // nowhere else.
    const fs::path source = temp.Path() / "Level 10.json";
    std::ofstream(source) << R"({ "scene": "Level 10", "objects": [ { "id": 1, "name": "Counter" } ] })";
    // No loading screen has run in this test and its assets hold no table, so one is handed over
    // directly.
    game::Loading::UseScenesTable(std::make_shared<const game::SceneLoadingData>(game::SceneLoadingData::FromJson(
        nlohmann::json::parse(R"({ "_categories": [ { "categoryName": "Restaurants", "loadableItems": [
            { "sceneName": "Level 10", "assetBundleURL": "AssetBundles/next", "version": 2 } ] } ] })"),
        "Configs/SceneLoadingData")));
    for (const Case& c : cases) {
        // Clears away what the case before packed; without it, leftovers could decide the result.
        fs::remove_all(bundle);
        if (c.packedVersion >= 0)
            engine::ContentBundleWriter::Write(bundle, static_cast<unsigned>(c.packedVersion),
                                               {{"scenes/Level 10.json", source}});
        // Done after packing, so the file no longer matches what was packed. The new text is valid
        // JSON with an empty list of objects, so it is not a parse error that stops the move.
        if (!c.spoil.empty()) std::ofstream(bundle / "scenes/Level 10.json", std::ios::trunc) << c.spoil;
        // Puts the goal text back in place of the refusal left by the case before, and the next
        // call makes the window ready again.
        window->Initialize("bistro", "diner", 25);
        window->EnableExpansionButton();
        int expansions = 0;
        // The connection is held for one pass of the loop, just like the counter its handler
        // refers to.
        auto counted = MovingOutWindow::OnExpanse.Connect([&] { ++expansions; });

        engine::LogCapture log;
        ExpandButton().Click();
        if (c.moves) {
            EXPECT_EQ(expansions, 1) << c.name;
            // The table lists "Level 10", so its category goes in front of the saved name. The
            // test without this table saves plain "Level 10".
            EXPECT_EQ(eng->store().GetString(game::Loading::_scenePrefName), "Restaurants/Level 10") << c.name;
            // The remaining checks describe a refused move and do not hold for this case.
            continue;
        }
        EXPECT_EQ(expansions, 0) << c.name;
        EXPECT_EQ(window->state(), EMovingOutWindowState::ready) << c.name << ": the player may try again";
        EXPECT_FALSE(eng->store().HasKey(game::Loading::_scenePrefName)) << c.name;
        EXPECT_TRUE(Reports().empty()) << c.name;
        // The refusal takes the place of the goal in the same label.
        EXPECT_EQ(TextOf("MovingOutWindow/Goal"), "The next one cannot be loaded") << c.name;
        EXPECT_TRUE(log.Contains("the player stays in \"Level 9\"")) << c.name << ": " << log.Text();
    }
}

TEST(MovingOutWindowGoalTextTest, ReplacesEveryLevelTag) {
    struct Case {
        const char* pattern;
        int level;
        const char* text;
    };
    // Tags that touch are replaced one by one: three of them with level 1 give "111". A tag
    // without its closing brace is plain text and stays, and an empty pattern gives an empty text.
    const Case cases[] = {
        {"Reach level {level}", 25, "Reach level 25"},
        {"{level}/{level}", 7, "7/7"},
        {"{level}{level}{level}", 1, "111"},
        {"no tag", 3, "no tag"},
        {"{level", 3, "{level"},
        {"", 3, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MovingOutWindow::GoalText(c.pattern, c.level), c.text) << c.pattern;
}

}  // namespace
