// The game's side of the backups: its check of a save, backups every few minutes of play and
// before moving out, the restore at launch and the notice on the loading screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "engine/store/StoreBackups.h"
#include "engine/ui/Text.h"
#include "game/app/AnalyticsManager.h"
#include "game/app/Application.h"
#include "game/app/Autoplayer.h"
#include "game/app/BackupSchedule.h"
#include "game/app/Loading.h"
#include "game/app/MovingOutWindow.h"
#include "game/app/SavedGameCheck.h"
#include "game/ui/LocalizationManager.h"
#include "tests/engine/store/TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// 2026-12-24 10:00 UTC.
const engine::SystemTimePoint kStart =
    engine::SystemTimePoint(std::chrono::sys_days(std::chrono::year(2026) / 12 / 24)) + 10h;

// One store serves all tests of this file. It is built on first use and lives until the process
// ends, so checks that refer to it stay valid.
const engine::ResourceStore& Assets() {
    static const engine::ResourceStore assets(engine::ResourceStore::DefaultRoot());
    return assets;
}

// Plays a real save, proves that it passes, then spoils one value at a time. A check that is too
// strict fails on the played save, and one that is too loose fails on the spoiled ones.
TEST(SavedGameCheckTest, APlayedSavePassesAndEachValueTheGameCannotWriteFailsIt) {
    // Five minutes of autoplay write every kind of key the check reads.
    {
        engine::EngineServices services;
        services.clock = std::make_unique<engine::VirtualClock>(kStart);
        engine::Engine eng(std::move(services));
        eng.LoadScene("Level 0");
        eng.CreateObject("Autoplayer").AddComponent<game::Autoplayer>();
        eng.RunFor(300.0, 0.02f);
        // Makes sure that the autoplayer really bought upgrades. A save with hardly any keys would
        // pass the check without showing much.
        EXPECT_GT(eng.store().GetInt("coffee_factory_level"), 1);
        EXPECT_EQ(game::SavedGameCheck::Check(eng.store(), Assets()), std::nullopt);

        struct Bad {
            const char* key;
            // A plain function pointer is enough because the lambdas capture nothing. Each picks
            // its own setter, so a case can also store the wrong type, such as the text "2" for
            // chef_count.
            void (*set)(engine::KeyValueStore&, const char* key);
        };
        const std::vector<Bad> cases{
            {"scene_to_load", [](engine::KeyValueStore& s, const char* k) { s.SetString(k, "Level 99"); }},
            {"scene_to_load", [](engine::KeyValueStore& s, const char* k) { s.SetString(k, "Loading"); }},
            {"scene_to_load", [](engine::KeyValueStore& s, const char* k) { s.SetString(k, "Level 1x"); }},
            {"currencies_coins", [](engine::KeyValueStore& s, const char* k) { s.SetString(k, "-5"); }},
            {"currencies_gems", [](engine::KeyValueStore& s, const char* k) { s.SetString(k, "lots"); }},
            {"chef_count", [](engine::KeyValueStore& s, const char* k) { s.SetInt(k, -1); }},
            {"chef_count", [](engine::KeyValueStore& s, const char* k) { s.SetString(k, "2"); }},
            {"music", [](engine::KeyValueStore& s, const char* k) { s.SetInt(k, 7); }},
            {"waiters_moving_speed_multiplier", [](engine::KeyValueStore& s, const char* k) { s.SetFloat(k, 0.0f); }},
            {"factories_update_progress",
             [](engine::KeyValueStore& s, const char* k) { s.SetFloat(k, std::numeric_limits<float>::quiet_NaN()); }},
            {"coffee_status", [](engine::KeyValueStore& s, const char* k) { s.SetInt(k, 3); }},
            {"salad_stars.y", [](engine::KeyValueStore& s, const char* k) { s.SetInt(k, -2); }},
            {"donut_upgrade_price", [](engine::KeyValueStore& s, const char* k) { s.SetString(k, "-1a"); }},
            {"hotDog_production_time_multiplier",
             [](engine::KeyValueStore& s, const char* k) { s.SetFloat(k, -1.0f); }},
        };
        for (const Bad& bad : cases) {
            SCOPED_TRACE(bad.key);
            // Every bad value is written inside a transaction and rolled back, so the next case
            // starts from the good save again. Otherwise the first bad key would still be there
            // and could be the one reported.
            engine::KeyValueStore::Transaction undo(eng.store());
            bad.set(eng.store(), bad.key);
            const std::optional<std::string> why = game::SavedGameCheck::Check(eng.store(), Assets());
            ASSERT_TRUE(why);
            // The reason has to name the spoiled key, which shows that the save was refused for
            // this value and not for some other one.
            EXPECT_NE(why->find(bad.key), std::string::npos) << *why;
            undo.Rollback();
        }
        // What the game may write: an empty amount, a bundle address, no keys at all.
        eng.store().SetString("donut_upgrade_price", "");
        eng.store().SetString("scene_to_load", "Restaurants/Level 7");
        EXPECT_EQ(game::SavedGameCheck::Check(eng.store(), Assets()), std::nullopt);
        // An empty store is what a first launch has, so it must pass as well.
        EXPECT_EQ(game::SavedGameCheck::Check(engine::MemoryKeyValueStore(), Assets()), std::nullopt);
        eng.Quit();
    }
}

// Gives each test a save in a temporary folder and a clock moved by hand. Launch can be called
// again to act as the next start of the game on the same file. The engine of the former launch has
// to be gone by then, because Launch replaces the backups it points to.
class SavedGameBackupsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The loading state and the chosen language are kept per process, not per engine, so they
        // would leak into the next test.
        game::Loading::ResetProcessState();
        game::LocalizationManager::Reset();
    }

    // An engine on the save at `save`, opened through its backups as the game opens it.
    std::unique_ptr<engine::Engine> Launch() {
        backups = std::make_unique<engine::StoreBackups>(save, clock, game::SavedGameCheck::For(Assets()));
        engine::EngineServices services;
        // Open checks the save and, if it fails, puts a backup in its place, so the engine never
        // sees the bad file.
        services.store = backups->Open();
        // The engine gets a clock of its own that starts at the fixture's time. The backups keep
        // using the fixture's clock, so a test that needs backup times to move on has to advance
        // that one itself.
        services.clock = std::make_unique<engine::VirtualClock>(clock.UtcNow(), clock.UtcOffset());
        auto eng = std::make_unique<engine::Engine>(std::move(services));
        // The engine receives a bare pointer while the fixture keeps ownership, so the engine must
        // be destroyed before `backups` is.
        eng->setBackups(backups.get());
        engine::GameObject& manager = eng->CreateObject("VRManager");
        // Reports go to the temporary folder, which keeps the test from leaving files elsewhere.
        manager.AddComponent<game::AnalyticsManager>().SetReportFolder(folder.Path());
        eng->DontDestroyOnLoad(manager);
        return eng;
    }

    // Declared first because `save` is built from it, and so destroyed last, after the backups
    // that work inside the folder.
    engine::test::TempFolder folder;
    fs::path save = folder.Path() / "save.db";
    engine::VirtualClock clock{kStart};
    std::unique_ptr<engine::StoreBackups> backups;
};

TEST_F(SavedGameBackupsTest, PlayIsBackedUpEveryFewMinutesAndASoonRelaunchWaitsForTheRest) {
    {
        auto eng = Launch();
        game::BackupSchedule::StartUp(*eng);
        eng->LoadScene("Level 0");
        // As a headless run plays: a frame of one fixed step, then the clock moves on by it.
        for (int frame = 0; frame < 20000; ++frame) {
            eng->Tick(0.02f);
            // 20000 frames of 0.02 s make 400 s of play. Backup times come from this clock, so
            // without this line both backups would carry the start time.
            clock.Advance(std::chrono::duration<double>(0.02f));
        }
        // The first after half a minute, then every five.
        const std::vector<engine::StoreBackups::Backup> made = backups->List();
        ASSERT_EQ(made.size(), 2u);
        // The list has the newest backup first, so made[1] is the one after 30 s and made[0] the
        // one at 30 + 300 = 330 s. Rounding takes up the error that builds up from adding 0.02f
        // many times.
        EXPECT_EQ(std::chrono::round<std::chrono::seconds>(made[1].made - kStart), 30s);
        EXPECT_EQ(std::chrono::round<std::chrono::seconds>(made[0].made - kStart), 330s);
        eng->Quit();
    }
    // Seventy seconds after the last backup: the next comes when its five minutes are full.
    auto eng = Launch();
    game::BackupSchedule::StartUp(*eng);
    eng->Tick(0.02f);
    const auto* schedule = eng->FindObjectOfType<game::BackupSchedule>();
    ASSERT_NE(schedule, nullptr);
    // The last backup was at 330 s and play stopped at 400 s, so 70 of the 300 s have passed and
    // 230 remain. The due time is on the engine's unscaled clock, which began anew with this
    // launch, hence the subtraction.
    EXPECT_NEAR(schedule->nextBackupAt() - eng->time().unscaledTime(), 230.0, 1.0);
    eng->Quit();
}

// Moving out replaces the restaurant, so the backup has to be taken before the new scene name is
// written. The backup file is opened directly to see which side of that step it holds.
TEST_F(SavedGameBackupsTest, MovingOutIsBackedUpFirstAndTheNewRestaurantIsOnTheDisk) {
    auto eng = Launch();
    eng->LoadScene("Level 0");
    eng->RunFor(1.0, 0.02f);
    eng->store().SetString("currencies_coins", "123");
    // The argument true also finds inactive objects, as the window may not be open at this point.
    auto* window = eng->FindObjectOfType<game::MovingOutWindow>(true);
    ASSERT_NE(window, nullptr);
    window->EnableExpansionButton();
    window->Expanse();
    EXPECT_EQ(eng->store().GetString(game::Loading::_scenePrefName), "Level 1");

    const std::vector<engine::StoreBackups::Backup> made = backups->List();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NE(made[0].file.filename().string().find("moving-out"), std::string::npos);
    engine::SqliteKeyValueStore before(made[0].file);
    EXPECT_EQ(before.GetString("currencies_coins"), "123");
    // The default covers a save in which no scene name was written yet. Either way the backup must
    // not say "Level 1".
    EXPECT_EQ(before.GetString(game::Loading::_scenePrefName, "Level 0"), "Level 0");
    eng->Quit();
}

TEST_F(SavedGameBackupsTest, ARestoredSaveIsToldOnTheLoadingScreenWhichStaysToBeRead) {
    struct Case {
        const char* language;
        const char* text;
    };
    for (const Case& c : {Case{"en", "Your game was restored from a backup made 2026-12-24 13:00"},
                          Case{"ru", "Ваша игра восстановлена из резервной копии от 2026-12-24 13:00"}}) {
        SCOPED_TRACE(c.language);
        // Both languages share the fixture's folder, so the save and backups of the first pass
        // have to go before the second starts.
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        clock.Set(kStart);
        // The notice shows local time: a backup made at 10:00 UTC with an offset of three hours
        // reads 13:00.
        clock.SetUtcOffset(3h);
        {
            // The inner block closes this store before Launch opens the same file.
            engine::SqliteKeyValueStore store(save);
            store.SetString(game::Loading::_scenePrefName, "Level 0");
            store.SetInt(game::LocalizationManager::_localizationPrefName, std::string(c.language) == "ru" ? 1 : 0);
            // The copy is taken while the scene is still "Level 0". The next write spoils only the
            // live save, so this backup is the good one to fall back on.
            engine::StoreBackups(save, clock).BackupNow("periodic");
            store.SetString(game::Loading::_scenePrefName, "Level 42");  // no such restaurant
        }
        // Puts the launch an hour after the backup. The notice must give the backup's time, 13:00,
        // and not the launch's, 14:00.
        clock.Advance(1h);
        auto eng = Launch();
        ASSERT_EQ(backups->restoredFrom(), kStart);
        eng->LoadScene("Loading");
        game::Loading* loading = eng->FindObjectOfType<game::Loading>();
        ASSERT_NE(loading, nullptr);
        eng->Tick(0.02f);
        ASSERT_NE(loading->errorText(), nullptr);
        EXPECT_TRUE(loading->errorText()->gameObject().activeInHierarchy());
        EXPECT_EQ(loading->errorText()->text(), c.text);
        // Level 0 is up in about a second; the notice stays for its four.
        eng->RunFor(3.0, 0.02f);
        // About 3 s in, the level is ready but the notice is still due. After 2 s more its four
        // seconds are over and the loading screen must be gone.
        EXPECT_NE(eng->FindObjectOfType<game::Loading>(true), nullptr);
        eng->RunFor(2.0, 0.02f);
        EXPECT_EQ(eng->FindObjectOfType<game::Loading>(true), nullptr);
        EXPECT_EQ(eng->activeScene().name(), "Level 0");
        eng->Quit();
        // The second language needs the reset within the loop, since TearDown runs only after both
        // passes.
        game::Loading::ResetProcessState();
        game::LocalizationManager::Reset();
    }
}

// Runs the whole application instead of the fixture's Launch, so this also covers how the
// application itself wires the backups, the check and the store together.
TEST(SavedGameBackupsApplicationTest, ADamagedSaveComesBackFromItsBackupAtTheNextLaunch) {
    engine::test::TempFolder folder;
    const std::string save = (folder.Path() / "save.db").string();
    // Every call builds and destroys an Application on the same file, so a second call sees only
    // what the first left on the disk.
    auto run = [&](const char* seconds) {
        game::Application app(
            game::ApplicationOptions::Parse({"--headless", "--autoplay", "--seconds", seconds, "--store", save}));
        return app.Run();
    };
    ASSERT_EQ(run("400"), 0);
    // 400 s of play give the backups at 30 s and 330 s, so there is something to restore from.
    ASSERT_EQ(engine::StoreBackups(save, engine::SystemClock()).List().size(), 2u);
    // Cutting the file in half damages the database itself, unlike the readable save with a bad
    // value in the test above.
    fs::resize_file(save, fs::file_size(save) / 2);

    // Created after the first run, so the message found below can only come from the second
    // launch.
    engine::LogCapture log;
    EXPECT_EQ(run("1"), 0);
    EXPECT_TRUE(log.Contains("was restored from the backup")) << log.Text();
    {
        engine::SqliteKeyValueStore restored(save);
        // An empty path means that this open did not have to set a damaged file aside: the
        // restored save is readable. The level above 1 shows that it holds the earlier progress
        // and not a new game.
        EXPECT_TRUE(restored.MovedAsidePath().empty());
        EXPECT_GT(restored.GetInt("coffee_factory_level"), 1);
    }
    std::size_t setAside = 0;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        if (entry.path().filename().string().starts_with("save.db.corrupt-")) ++setAside;
    // The damaged file is kept under a new name and not deleted. More than one file may match the
    // prefix, hence at least one.
    EXPECT_GE(setAside, 1u);
}

}  // namespace
