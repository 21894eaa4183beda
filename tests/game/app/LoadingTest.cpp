/*
 * Runs the loading screen frame by frame in an engine with a clock of the test's own and checks
 * which level comes up, what is saved and what is reported. The fixture writes a small asset tree
 * into a temporary folder, builds the engine on it and adds the kit's manager before a loading
 * scene exists. A test then stores a scene name, calls Launch, and ticks until the screen is gone;
 * the name of an object in the active scene tells which scene file was read. Loading keeps static
 * state that outlives an engine, so it is reset around the tests. The last test works without the
 * fixture, on the game's own loading scene.
 */
#include "game/app/Loading.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/app/AnalyticsManager.h"
#include "game/ui/LocalizationManager.h"
#include "tests/engine/store/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using game::Loading;
using namespace std::chrono_literals;

// The loading screen as the game's scene has it: the screen with its bar and percent label.
constexpr const char* kLoadingScene = R"({ "scene": "Loading", "objects": [
    { "id": 1, "name": "LoadingScreen", "children": [2, 3], "components": [
        { "type": "Loading", "fields": { "_sceneLoadingData": "Configs/SceneLoadingData",
            "_loadingBar": { "ref": 2, "component": "Slider" }, "_progressText": { "ref": 3, "component": "Text" } } } ] },
    { "id": 2, "name": "Bar", "components": [ { "type": "Slider" } ] },
    { "id": 3, "name": "Percent", "components": [ { "type": "Text" } ] } ] })";

// The three entries lead to three outcomes: Level 7 has a bundle on disk, Level 8 has a URL of
// blanks, which counts as none, and Level 9 names a bundle that SetUp never writes.
constexpr const char* kAddressTable = R"({ "_categories": [
    { "categoryName": "Restaurants", "loadableItems": [
        { "sceneName": "Level 7", "assetBundleURL": "AssetBundles/restaurants" },
        { "sceneName": "Level 8", "assetBundleURL": "  " },
        { "sceneName": "Level 9", "assetBundleURL": "AssetBundles/missing" } ] } ] })";

// The object's name is the mark by which HasObject tells one scene from another, so it must differ
// between scenes. It is pasted into the JSON without escaping, so it must hold no quotes or
// backslashes.
std::string SceneWith(const std::string& objectName) {
    return R"({ "objects": [ { "id": 1, "name": ")" + objectName + R"(" } ] })";
}

// Fails as the restaurant comes up, as a level whose boosters table is missing does.
class LoadingTestFaultyLevel : public engine::Component {
protected:
    // The message is long and quotes a path on purpose of the check: the failure test looks for
    // its last part in the text on the screen.
    void Awake() override {
        throw std::runtime_error("resource \"Configs/PersistentBoosters/PersistentBoosters\": not found");
    }
};
// Makes the class known by its name, so that the "type" in a scene's JSON can create it. The
// failure test puts it into its own "Level 0".
REGISTER_COMPONENT(LoadingTestFaultyLevel, engine::Component);

// Creates the folders first, since an output stream does not make them. An existing file is
// replaced, which lets a test swap a level after SetUp. The stream is a temporary, so the text is
// on disk when the statement ends.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// The fixture's member order matters: members are destroyed in reverse, so the engine goes before
// the folder that holds its assets.
class LoadingTest : public ::testing::Test {
protected:
    engine::test::TempFolder temp;
    std::unique_ptr<engine::Engine> eng;
    // Belongs to the engine. It is set anew whenever SetUp builds another engine, as the old
    // pointer dies with the old one.
    engine::VirtualClock* clock = nullptr;
    // Belongs to its game object in the engine. Reports reads through it, so it may not be called
    // once that object is destroyed.
    game::AnalyticsManager* kit = nullptr;

    // Also called by hand from the failure test, so it must work on a folder that is already
    // filled: the files are written over and the engine is replaced.
    void SetUp() override {
        Loading::ResetProcessState();
        const fs::path assets = temp.Path() / "assets";
        Write(assets / "scenes/Loading.json", kLoadingScene);
        Write(assets / "Configs/SceneLoadingData.json", kAddressTable);
        // Level 7 is left out, so that scene can come from the bundle alone. Level 8 is present
        // because its blank URL sends the load to the plain scene.
        for (const char* level : {"Level 0", "Level 1", "Level 8", "Level 12"})
            Write(assets / "scenes" / (std::string(level) + ".json"), SceneWith(std::string("In ") + level));
        // What an address that has no bundle is loaded as.
        Write(assets / "scenes/Restaurants/Level 9.json", SceneWith("Fallback"));
        // The bundle of the restaurants, in the folder of this platform.
        const fs::path bundle = assets / "bundles/ios/AssetBundles/restaurants";
        // The path in the list is relative to the bundle's folder, where the next line puts the
        // scene.
        Write(bundle / "bundle.json", R"({ "scenes": ["scenes/Level 7.json"] })");
        Write(bundle / "scenes/Level 7.json", SceneWith("From the bundle"));

        // On a second call the assignment to eng destroys the previous engine, so clock and kit
        // point nowhere until they are set again below.
        engine::EngineServices services;
        services.resources = std::make_unique<engine::ResourceStore>(assets);
        eng = std::make_unique<engine::Engine>(std::move(services));
        clock = &eng->UseVirtualClock();
        const auto march14 = std::chrono::sys_days{std::chrono::year{2026} / 3 / 14};
        // Nine o'clock UTC with an offset of three hours is noon local time. The two differ, so a
        // mix-up of local and UTC time shows in the installation time test.
        clock->Set(engine::SystemTimePoint(march14.time_since_epoch() + 9h));
        clock->SetUtcOffset(3h);
        StartKit();
    }
    // Runs while the engine member still exists; the engine itself is destroyed afterwards, with
    // the fixture.
    void TearDown() override { Loading::ResetProcessState(); }

    // The publisher kit's manager as the launch creates it: before the loading scene, kept
    // across scene loads; its reports go to a file of the test.
    void StartKit() {
        // The report folder is set before a loading screen can send its first report, and the
        // object is marked to survive scene loads, or Launch would remove it.
        engine::GameObject& manager = eng->CreateObject("VRManager");
        kit = &manager.AddComponent<game::AnalyticsManager>();
        kit->SetReportFolder(temp.Path());
        eng->DontDestroyOnLoad(manager);
    }
    // Reads the whole file again at each call, one JSON object per line, oldest first. A file that
    // does not exist yet gives an empty list; a line that is not JSON throws and fails the test.
    std::vector<nlohmann::json> Reports() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(kit->ReportFile());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // A launch of the game: the loading scene comes up; returns its screen.
    Loading& Launch() {
        // The screen can be found right after the load, but it has not run a frame: the saved name
        // is read in the first Tick. The returned reference is good until the screen removes
        // itself.
        eng->LoadScene("Loading");
        Loading* loading = eng->FindObjectOfType<Loading>();
        EXPECT_NE(loading, nullptr);
        return *loading;
    }
    // Runs frames until the loading screen is gone; returns the game time that took.
    double RunUntilScreenGone(double limit = 5.0) {
        // The limit is in game time, not real time: at 0.02 s a frame, 5 s are about 250 frames.
        // It keeps a screen that never closes from hanging the test.
        const double start = eng->time().time();
        while (eng->FindObjectOfType<Loading>(true) && eng->time().time() - start < limit) eng->Tick(0.02f);
        // The loop ends in two ways, screen gone or limit reached; this check tells them apart.
        EXPECT_EQ(eng->FindObjectOfType<Loading>(true), nullptr) << "the loading screen is still there";
        return eng->time().time() - start;
    }
    bool HasObject(const std::string& name) const { return eng->activeScene().Find(name) != nullptr; }
};

TEST(LoadingGetNumberLevelTest, JoinsTheDigitsOfTheAddressAndAddsOne) {
    struct Case {
        const char* address;
        int level;
    };
    // The digits are joined first and one is added after: "Bundle2/Level 3" gives 23, then 24, and
    // "Level 007" gives 7, then 8. Without digits the number is 0, so the result is 1. A sum that
    // does not fit an int falls back to 1 as well.
    const Case cases[] = {
        {"Level 0", 1},
        {"Level 9", 10},
        {"Level 12", 13},
        {"Level 007", 8},
        {"Restaurants/Level 7", 8},
        {"Bundle2/Level 3", 24},  // every digit counts, wherever it stands
        {"Loading", 1},
        {"", 1},
        {"Level 2147483646", 2147483647},
        {"Level 2147483647", 1},  // the next number is no int
        {"Level 99999999999999999999", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Loading::GetNumberLevel(c.address), c.level);
    }
}

TEST(LoadingPlatformBundleURLTest, InsertsThePlatformFolderBeforeTheFirstBundleFolder) {
    // Of two matching folders the first one gets "ios/" in front and the second stays as it is. An
    // address that begins with the folder gets it at the very start, and one without the folder
    // comes back unchanged.
    EXPECT_EQ(Loading::PlatformBundleURL("https://cdn.example/AssetBundles/a/AssetBundles/b"),
              "https://cdn.example/ios/AssetBundles/a/AssetBundles/b");
    EXPECT_EQ(Loading::PlatformBundleURL("AssetBundles/restaurants"), "ios/AssetBundles/restaurants");
    EXPECT_EQ(Loading::PlatformBundleURL("bundles/x"), "bundles/x");
}

TEST_F(LoadingTest, FirstLaunchSavesLevel0ReportsLevel1AndWritesTheInstallationTimeOnce) {
    engine::KeyValueStore& store = eng->store();
    // Read before the launch, for the exact comparison with the saved time below.
    const auto firstLaunch = clock->UtcNow();
    engine::LogCapture log;
    Launch();
    eng->Tick(0.02f);  // the screen starts
    EXPECT_EQ(store.GetString(Loading::_scenePrefName), "Level 0");
    EXPECT_EQ(Loading::sceneToLoad(), "Level 0");
    EXPECT_TRUE(log.Contains("sceneToLoad: Level 0")) << log.Text();
    EXPECT_TRUE(log.Contains("Vorrel.OnGameStarted 1")) << log.Text();
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0]["event"], "game_started");
    // Levels are reported counting from one: "Level 0" gives 0 + 1 = 1, and "Level 12" further
    // down gives 13.
    EXPECT_EQ(Reports()[0]["level"], 1);

    const std::string written = store.GetString(Loading::_installationTimePrefName);
    const auto installed = game::PackedDateTime::Parse(written);
    ASSERT_TRUE(installed) << written;
    // The saved time is marked as local, yet its utc() must give back the launch instant: noon
    // less the offset of three hours is nine again.
    EXPECT_TRUE(installed->isLocal());
    EXPECT_EQ(installed->utc(), firstLaunch);
    ASSERT_TRUE(Loading::installationTime.Get());
    EXPECT_EQ(*Loading::installationTime.Get(), *installed);
    RunUntilScreenGone();
    EXPECT_TRUE(HasObject("In Level 0"));

    // The next launch, a day later in a new process, reads the time and keeps it.
    Loading::ResetProcessState();
    // The engine and its store stay while the static state is gone, so a time equal to the first
    // one can come from the store alone. With the clock a day ahead, a time written anew would
    // differ.
    clock->Advance(24h);
    store.SetString(Loading::_scenePrefName, "Level 12");
    Launch();
    eng->Tick(0.02f);
    EXPECT_EQ(store.GetString(Loading::_installationTimePrefName), written);
    ASSERT_TRUE(Loading::installationTime.Get());
    EXPECT_EQ(*Loading::installationTime.Get(), *installed);
    EXPECT_EQ(Reports().back()["level"], 13);
    RunUntilScreenGone();
    EXPECT_TRUE(HasObject("In Level 12"));
}

TEST_F(LoadingTest, AnUnreadableInstallationTimeIsKeptAndABlankSceneNameLoadsLevel0) {
    eng->store().SetString(Loading::_installationTimePrefName, "yesterday");
    eng->store().SetString(Loading::_scenePrefName, " ");
    engine::LogCapture log;
    Launch();
    eng->Tick(0.02f);
    // The bad text gives no time at all, rather than the present one, and the next check shows
    // that the stored text was not written over.
    EXPECT_FALSE(Loading::installationTime.Get());
    EXPECT_EQ(eng->store().GetString(Loading::_installationTimePrefName), "yesterday");
    EXPECT_TRUE(log.Contains("\"yesterday\" is not a packed date-time")) << log.Text();
    EXPECT_EQ(eng->store().GetString(Loading::_scenePrefName), "Level 0");
    RunUntilScreenGone();
    EXPECT_TRUE(HasObject("In Level 0"));
}

TEST_F(LoadingTest, TheBarFillsAtMostAt095PerSecondAndTheScreenOutlivesTheSceneChange) {
    Loading& loading = Launch();
    // Both pointers stay good across the change to the level, because the bar and label are
    // children of the screen. They die with it.
    const auto* bar = eng->activeScene().Find("LoadingScreen/Bar")->GetComponent<engine::Slider>();
    const auto* percent = eng->activeScene().Find("LoadingScreen/Percent")->GetComponent<engine::Text>();
    ASSERT_TRUE(bar && percent);

    const double start = eng->time().time();
    std::vector<float> values;
    std::string lastPercent;  // read while the screen exists: it goes once its bar is full
    bool seenOverTheLevel = false;
    while (eng->FindObjectOfType<Loading>(true) && eng->time().time() - start < 5.0) {
        eng->Tick(0.02f);
        // The Tick just done may have removed the screen, and bar and percent with it, so this
        // must come before they are read.
        if (!eng->FindObjectOfType<Loading>(true)) break;
        values.push_back(bar->value());
        lastPercent = percent->text();
        // The percent is cut, not rounded: a progress of 0.999 shows "99%", so "100%" means a full
        // bar.
        EXPECT_EQ(percent->text(), std::to_string(static_cast<int>(loading.displayedProgress() * 100.0f)) + "%");
        // The level is there at once; the screen stays over it, its bar still filling.
        if (HasObject("In Level 0") && bar->value() < 0.5f) seenOverTheLevel = true;
    }
    const double took = eng->time().time() - start;
    EXPECT_TRUE(seenOverTheLevel);
    // At 0.95 a second a full bar takes 1 / 0.95 = 1.053 s, or about 53 frames of 0.02 s. The
    // upper bound below leaves 0.1 s, five frames, for starting and closing.
    EXPECT_GE(took, 1.0 / Loading::kBarFillRate) << "an instant load still shows the bar for about 1.05 s";
    EXPECT_LE(took, 1.0 / Loading::kBarFillRate + 0.1);
    ASSERT_FALSE(values.empty());
    // The first frame starts the screen and leaves the bar empty; filling begins after it.
    EXPECT_FLOAT_EQ(values.front(), 0.0f);
    EXPECT_FLOAT_EQ(values.back(), 1.0f);
    EXPECT_EQ(lastPercent, "100%");
    // The bar may not run back, nor jump when the load is done at once. One frame allows 0.02 *
    // 0.95 = 0.019; the small extra is for float rounding.
    for (std::size_t i = 1; i < values.size(); ++i) {
        EXPECT_GE(values[i], values[i - 1]);
        EXPECT_LE(values[i] - values[i - 1], 0.02f * Loading::kBarFillRate + 1e-5f) << "frame " << i;
    }
    EXPECT_TRUE(HasObject("In Level 0"));
}

TEST_F(LoadingTest, BundleScenesLoadFromTheirBundleAndAPlainLoadAfterOneUnloadsIt) {
    // The part before the slash is the category and the rest the scene name. The table gives
    // "AssetBundles/restaurants", the platform folder goes in front, and the files are found under
    // "bundles". The scene itself then goes by "Level 7", without its category.
    eng->store().SetString(Loading::_scenePrefName, "Restaurants/Level 7");
    Launch();
    RunUntilScreenGone();
    EXPECT_EQ(eng->activeScene().name(), "Level 7");
    EXPECT_TRUE(HasObject("From the bundle"));
    // This copy of the pointer keeps the bundle object alive after the loading screen drops it, so
    // that loaded() can still be asked at the end. It also means that the unloading seen there is
    // not just the last owner going away.
    const std::shared_ptr<engine::ContentBundle> bundle = Loading::lastAssetBundle();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->address(), "ios/AssetBundles/restaurants");
    EXPECT_TRUE(bundle->loaded());
    EXPECT_EQ(Reports().back()["level"], 8);

    // The table is built once per process: a later screen uses it as it is.
    ASSERT_TRUE(Loading::scenesDictionary());
    EXPECT_EQ(Loading::scenesDictionary()->at("Restaurants").size(), 3u);

    // The process state is not reset here: this is a second screen in the same process, coming up
    // while the first bundle is still loaded.
    game::Loading::setSceneToLoad(eng->store(), "Level 1");
    Launch();
    RunUntilScreenGone();
    EXPECT_TRUE(HasObject("In Level 1"));
    EXPECT_FALSE(Loading::lastAssetBundle());
    EXPECT_FALSE(bundle->loaded()) << "the bundle's files are let go";
}

TEST_F(LoadingTest, AddressesWithoutABundleLoadAsScenesOfTheGame) {
    struct Case {
        const char* address;
        const char* objectLoaded;
    };
    // The fallback scene lies in a "Restaurants" folder under "scenes", so the last case passes
    // only if the category is kept in the name. There is no plain "Level 9" to find by mistake.
    const Case cases[] = {
        {"Restaurants/Level 8", "In Level 8"},  // blank URL: the scene name alone
        {"Events/Level 1", "In Level 1"},       // a category the table lacks
        {"Restaurants/Level 9", "Fallback"},    // the bundle cannot be had: the address as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        engine::LogCapture log;
        Loading::setSceneToLoad(eng->store(), c.address);
        Launch();
        // Gives more time than the default, as one address has to fail with its bundle before its
        // scene is loaded. The wait still ends as soon as the screen goes.
        RunUntilScreenGone(20.0);
        EXPECT_TRUE(HasObject(c.objectLoaded)) << log.Text();
        EXPECT_FALSE(Loading::lastAssetBundle());
    }
}

TEST_F(LoadingTest, WithoutTheKitTheLevelStillLoadsAndTheLostReportIsLogged) {
    // From here on kit must not be used, so this test looks at the log and not at Reports.
    eng->Destroy(kit->gameObject());
    engine::LogCapture log;
    Launch();
    RunUntilScreenGone();
    EXPECT_TRUE(log.Contains("the publisher kit's manager is missing")) << log.Text();
    EXPECT_TRUE(HasObject("In Level 0"));
}

TEST_F(LoadingTest, ALevelThatDoesNotLoadKeepsTheScreenUpWithTheReasonAndTellsTheEngineAtOnce) {
    struct Case {
        const char* language;
        const char* level;  // the text of "Level 0"
        const char* title;
        const char* reasonPart;  // of the reason, as the label shows it
        const char* hint;
        bool cut;
    };
    // The text stops inside an object, so it cannot be parsed. The string has to outlive the
    // cases, which hold a pointer into it.
    const std::string unreadable = "{ \"objects\": [ " + std::string(300, ' ') + "{ \"id\": 1, ";
    const Case cases[] = {
        {"en", R"({ "objects": [ { "id": 1, "name": "F", "components": [ { "type": "LoadingTestFaultyLevel" } ] } ] })",
         "The restaurant could not be loaded", "\"Configs/PersistentBoosters/PersistentBoosters\": not found",
         "restart the game", false},
        // A reason too long for the screen is cut; the log and the engine keep all of it.
        {"ru", unreadable.c_str(), "Не удалось загрузить ресторан", "invalid JSON in ", "Перезапустите игру", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // True for all cases but the first, whose engine the fixture has already made. SetUp
        // writes a good "Level 0" again, so the faulty one must be written after it.
        if (&c != cases) SetUp();  // a fresh engine: the first fatal error is the one kept
        Write(temp.Path() / "assets/scenes/Level 0.json", c.level);
        eng->locale().setLanguage(c.language);
        Loading::setSceneToLoad(eng->store(), "Level 0");
        engine::LogCapture log;
        Loading& loading = Launch();
        // Both hold the frame in which something was first seen, with -1 for not yet. The log
        // tells of the failure, the engine's fatal error of its report.
        int failedAt = -1;
        int reportedAt = -1;
        for (int frame = 0; frame < 200 && reportedAt < 0; ++frame) {
            eng->Tick(0.02f);
            if (failedAt < 0 && log.Contains("Scene 'Level 0' could not be loaded")) failedAt = frame;
            if (!eng->fatalError().empty()) reportedAt = frame;
        }
        ASSERT_GE(failedAt, 0) << log.Text();
        // Bounds the delay to one frame. That an error came at all is shown by the next check,
        // since an empty text would not hold the words.
        EXPECT_LE(reportedAt - failedAt, 1);
        EXPECT_NE(eng->fatalError().find("\"Level 0\" could not be loaded"), std::string::npos) << eng->fatalError();

        // A hundred frames are 2 s, longer than the 1.05 s a full bar takes, so a screen that
        // closed by its usual timing would be gone by now.
        for (int frame = 0; frame < 100; ++frame) eng->Tick(0.02f);
        ASSERT_EQ(eng->FindObjectOfType<Loading>(true), &loading) << "the screen stays";
        EXPECT_FALSE(loading.loadingBar()->gameObject().activeSelf());
        const std::string shown = loading.progressText()->text();  // this screen has no error label
        for (const char* part : {c.title, c.reasonPart, c.hint})
            EXPECT_NE(shown.find(part), std::string::npos) << shown;
        // The dots mark a shortened reason and must be absent from one that fits, so both outcomes
        // are checked.
        EXPECT_EQ(shown.find("...") != std::string::npos, c.cut) << shown;
        // size() counts bytes, and a Cyrillic letter takes two in UTF-8. The 200 on top of the
        // reason's length leave room for the title and the hint.
        EXPECT_LT(shown.size(), Loading::kShownReasonLength + 200) << shown;
    }
    // The language and texts are static too, and TearDown resets Loading alone; without this a
    // later test could start in Russian.
    game::LocalizationManager::Reset();
}

TEST(LoadingSceneAssetTest, TheGamesLoadingSceneHoldsTheScreenWithItsBarAndLabelAndLoadsTheFirstRestaurant) {
    Loading::ResetProcessState();
    engine::test::TempFolder reports;
    // No services are passed, so the scene comes from the engine's default resources and not from
    // a test folder. The reports folder is declared first and therefore outlives the engine.
    engine::Engine eng;
    engine::GameObject& manager = eng.CreateObject("VRManager");
    manager.AddComponent<game::AnalyticsManager>().SetReportFolder(reports.Path());
    eng.DontDestroyOnLoad(manager);
    eng.LoadScene("Loading");
    Loading* loading = eng.FindObjectOfType<Loading>();
    ASSERT_NE(loading, nullptr);
    EXPECT_NE(loading->loadingBar(), nullptr);
    EXPECT_NE(loading->progressText(), nullptr);
    ASSERT_NE(loading->errorText(), nullptr);
    EXPECT_FALSE(loading->errorText()->gameObject().activeSelf()) << "shown only when the restaurant does not load";
    ASSERT_NE(loading->sceneLoadingData(), nullptr);
    EXPECT_EQ(loading->sceneLoadingData()->assetPath(), "Configs/SceneLoadingData");
    // The bar and label belong to the screen's object, so they survive the scene change with it.
    EXPECT_EQ(loading->loadingBar()->gameObject().GetComponentInParent<Loading>(), loading)
        << "the bar is inside the screen";

    engine::LogCapture log;
    // 200 frames are 4 s of game time, well over the time the bar needs to fill.
    for (int frame = 0; frame < 200 && eng.FindObjectOfType<Loading>(true); ++frame) eng.Tick(0.02f);
    EXPECT_EQ(eng.FindObjectOfType<Loading>(true), nullptr);
    EXPECT_EQ(eng.activeScene().name(), "Level 0") << log.Text();
    eng.Quit();
    Loading::ResetProcessState();
}

}  // namespace
