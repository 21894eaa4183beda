/*
 * Takes a saved game out as text and brings it back, first through SaveTransfer directly and then
 * through the application's command line. FillGame supplies the reference save, and TextOf turns
 * such a filling function into export text without touching the disk. Import is given a callback
 * that makes the backup: a path lets it go on, while an empty optional stops it unless the store
 * has nothing to lose. Refusals are checked from both sides, by the message and by the store
 * staying as it was.
 */
#include "game/app/SaveTransfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "engine/store/StoreBackups.h"
#include "game/common/PackedDateTime.h"
#include "tests/engine/store/TempFolder.h"
#include "game/app/Application.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A save as the game writes one, a key of every kind the import checks among them.
void FillGame(engine::KeyValueStore& store) {
    store.SetString("scene_to_load", "Level 1");
    // A fixed moment rather than the current time, because exports of separately filled stores are
    // later compared character by character.
    const auto installed = PackedDateTime::FromUtc(engine::SystemTimePoint(std::chrono::seconds(1'766'000'000)));
    store.SetString("installationTime", installed.ToString());
    store.SetString("currencies_coins", "12.35a");
    store.SetString("currencies_gems", "40");
    store.SetInt("coffee_factory_level", 17);
    store.SetInt("coffee_stars.x", 1);
    store.SetInt("coffee_status", 1);
    store.SetFloat("coffee_production_time_multiplier", 0.8f);
    store.SetFloat("coffee_resource_price_multiplier", 4.0f);
    store.SetString("coffee_upgrade_price", "1.5b");
    store.SetString("coffee_last_clear_income", "");
    store.SetFloat("chefs_moving_speed_multiplier", 1.5f);
    store.SetFloat("factories_update_progress", 0.25f);
    store.SetInt("music", 0);
    store.SetInt("localization", 1);
    store.SetString("affector_indexes_info", "1 0 1");
    store.SetString("persistent_boosters_info", "tip=2 offline_time=1");
    // A key the game does not know has to come through export and import unchanged instead of
    // being dropped or refused.
    store.SetString("a_key_of_a_later_build", "kept as it is");
}

// Takes a plain function pointer, so FillGame or a lambda without captures can be passed.
std::string TextOf(void (*fill)(engine::KeyValueStore&)) {
    engine::MemoryKeyValueStore store;
    fill(store);
    return SaveTransfer::Export(store);
}

// Answers the import as if a backup had been made, so it goes on; no file is written, and the path
// is just a placeholder for tests that do not look at backups.
std::optional<fs::path> NoBackupNeeded() { return fs::path("unused"); }

TEST(SaveTransferTest, ExportThenImportGivesTheSameStore) {
    engine::test::TempFolder folder;
    const fs::path from = folder.Path() / "from.db", to = folder.Path() / "to.db";
    std::string text;
    SaveText::Entries exported;
    {
        engine::SqliteKeyValueStore store(from);
        FillGame(store);
        text = SaveTransfer::Export(store);
        // Copied out of the store, because the database is closed at the end of this block while
        // the entries are compared further down.
        exported = store.AllEntries();
    }
    EXPECT_TRUE(text.starts_with("bistro-save:1:"));
    // The text keeps to letters, digits, '-', '_' and ':', with no spaces or line breaks that
    // copying could damage.
    EXPECT_EQ(text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_:"),
              std::string::npos);
    {
        engine::SqliteKeyValueStore store(to);
        store.SetInt("chef_count", 3);  // what was there before goes
        // Blanks and line ends around the text, as pasting may add them, must not matter.
        const auto imported = SaveTransfer::Import(store, "\n " + text + "\r\n", NoBackupNeeded);
        EXPECT_EQ(imported.entries, exported.size());
        // FillGame never sets chef_count, so equality here shows that the import replaces the
        // whole store and does not merge into it.
        EXPECT_EQ(store.AllEntries(), exported);
    }
    // What was committed, not only what the game holds.
    engine::SqliteKeyValueStore reopened(to);
    EXPECT_EQ(reopened.AllEntries(), exported);
    EXPECT_EQ(SaveTransfer::Export(reopened), text);
}

// Every damaged text is refused with a sentence saying what is wrong, and nothing is written
// nor backed up.
TEST(SaveTransferTest, RefusesDamagedTextsAndWritesNothing) {
    const std::string good = TextOf(FillGame);
    const std::size_t lastColon = good.rfind(':');
    std::string badChecksum = good;
    // Swapped for another valid hex digit, so the checksum keeps its form and fails by its value.
    badChecksum.back() = badChecksum.back() == '0' ? '1' : '0';
    std::string flipped = good;
    // The prefix "bistro-save:1:" takes 14 characters, so index 20 lies in the payload; 'A' and
    // 'B' both belong to its alphabet, which leaves the checksum to notice the change.
    flipped[20] = flipped[20] == 'A' ? 'B' : 'A';
    // Changes the store before exporting it, so the text carries a correct checksum and the
    // refusal has to come from the check of the value itself.
    auto withValue = [](void (*change)(engine::KeyValueStore&)) {
        engine::MemoryKeyValueStore store;
        FillGame(store);
        change(store);
        return SaveTransfer::Export(store);
    };
    struct Case {
        std::string text;
        std::string says;
    };
    // The first group damages the text and the withValue group damages one entry. Offset 14 skips
    // the prefix, so the version cases put a new version before the old payload. Cutting three
    // characters leaves five of the eight checksum digits, and keeping 14 + 40 characters shortens
    // the payload while its old checksum stays. In the coffee_factory_level case the number is
    // fine, but it is stored as a string where an integer is expected.
    const std::vector<Case> cases = {
        {"", "no saved game text"},
        {"hello", "not a saved game"},
        {"bistro-save:", "no version"},
        {"bistro-save:2:" + good.substr(14), "newer version"},
        {"bistro-save:0:" + good.substr(14), "no version"},
        {good.substr(0, lastColon), "checksum is missing"},
        {good.substr(0, good.size() - 3), "checksum is not eight hex digits"},
        {good.substr(0, 14 + 40) + good.substr(lastColon), "checksum does not match"},
        {badChecksum, "checksum does not match"},
        {flipped, "checksum does not match"},
        {good.substr(0, 30) + "!" + good.substr(31), "does not belong"},
        {good + ":extra", "more parts"},
        {withValue([](engine::KeyValueStore& s) { s.SetInt("music", 5); }), "\"music\" = 5 is not within 0 to 1"},
        {withValue([](engine::KeyValueStore& s) { s.SetString("currencies_coins", "lots"); }), "is not an amount"},
        {withValue([](engine::KeyValueStore& s) { s.SetString("currencies_gems", "-3"); }), "is not an amount"},
        {withValue([](engine::KeyValueStore& s) { s.SetInt("coffee_status", 7); }), "\"coffee_status\" = 7"},
        {withValue([](engine::KeyValueStore& s) { s.SetString("coffee_factory_level", "17"); }), "a whole number"},
        {withValue([](engine::KeyValueStore& s) { s.SetFloat("coffee_production_time_multiplier", 0.0f); }),
         "a multiplier"},
        {withValue([](engine::KeyValueStore& s) { s.SetFloat("factories_update_progress", 2.0f); }),
         "within its range"},
        {withValue([](engine::KeyValueStore& s) { s.SetString("scene_to_load", "Loading"); }), "a restaurant scene"},
        {withValue([](engine::KeyValueStore& s) { s.SetString("quit_time", "yesterday"); }), "a packed date-time"},
        {withValue([](engine::KeyValueStore& s) { s.SetString("affector_indexes_info", "1 2"); }), "0/1 flags"},
        {withValue([](engine::KeyValueStore& s) { s.SetString("persistent_boosters_info", "tip"); }), "id=level"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        engine::MemoryKeyValueStore store;
        // The store must hold something: an empty one is imported without a backup, and there
        // would be no old entry to see preserved.
        store.SetInt("chef_count", 3);
        const auto before = store.AllEntries();
        // Set by the callback, so it shows whether the import asked for a backup before it had
        // finished checking the text.
        bool backedUp = false;
        try {
            SaveTransfer::Import(store, c.text, [&] {
                backedUp = true;
                return NoBackupNeeded();
            });
            // Reached when nothing was thrown, which means a damaged text was accepted.
            ADD_FAILURE() << "imported: " << c.text.substr(0, 80);
        } catch (const SaveText::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what() << "\nexpected: " << c.says;
        }
        EXPECT_FALSE(backedUp) << c.says;
        EXPECT_EQ(store.AllEntries(), before) << c.says;
    }
}

TEST(SaveTransferTest, NoBackupNoImport) {
    engine::MemoryKeyValueStore store;
    store.SetInt("chef_count", 3);
    const auto before = store.AllEntries();
    // The text is good, so the empty optional, meaning no backup could be made, is the sole reason
    // to refuse.
    EXPECT_THROW(SaveTransfer::Import(store, TextOf(FillGame), [] { return std::optional<fs::path>(); }),
                 SaveText::Error);
    EXPECT_EQ(store.AllEntries(), before);
}

TEST(SaveTransferTest, AnEmptySaveNeedsNoBackup) {
    engine::MemoryKeyValueStore store;
    // The callback gives the same empty optional as in the test above, but with no entries to lose
    // the import goes through and reports an empty backup path.
    const auto imported = SaveTransfer::Import(store, TextOf(FillGame), [] { return std::optional<fs::path>(); });
    EXPECT_TRUE(imported.backup.empty());
    EXPECT_EQ(store.Count(), imported.entries);
}

// bistro --export-save / --import-save: the text goes out and back; a refused text exits with 2
// and leaves the save as it was; an import keeps what it replaced among the save's backups.
TEST(SaveTransferTest, CommandLineExportAndImport) {
    engine::test::TempFolder folder;
    const fs::path save = folder.Path() / "save.db", other = folder.Path() / "other.db";
    {
        engine::SqliteKeyValueStore store(save);
        FillGame(store);
    }
    {
        engine::SqliteKeyValueStore store(other);
        store.SetInt("chef_count", 3);
    }
    // Runs the application as a command line would and returns its exit code; the printed text is
    // handed over when the caller gives a place for it.
    auto run = [](const std::vector<std::string>& args, std::string* out = nullptr) {
        engine::LogCapture log;
        testing::internal::CaptureStdout();
        const int code = Application(ApplicationOptions::Parse(args)).Run();
        const std::string printed = testing::internal::GetCapturedStdout();
        if (out) *out = printed;
        return code;
    };
    std::string text;
    ASSERT_EQ(run({"--export-save", "--store", save.string()}, &text), 0);
    ASSERT_TRUE(text.ends_with("\n"));
    // The newline ends the printed line and is not part of the export, so it is removed before
    // comparing.
    text.pop_back();
    EXPECT_EQ(text, TextOf(FillGame));

    // One character short leaves seven checksum digits, which is refused by form.
    EXPECT_EQ(run({"--import-save", text.substr(0, text.size() - 1), "--store", other.string()}),
              Application::kExitSaveTextRefused);
    // Well formed, but a restaurant the game does not have: at launch a backup would take its place.
    const std::string noSuchLevel = TextOf([](engine::KeyValueStore& s) {
        FillGame(s);
        s.SetString("scene_to_load", "Level 99");
    });
    EXPECT_EQ(run({"--import-save", noSuchLevel, "--store", other.string()}), Application::kExitSaveTextRefused);
    // After two refused imports the single chef_count entry is still all there is.
    EXPECT_EQ(engine::SqliteKeyValueStore(other).Count(), 1u);

    std::string said;
    EXPECT_EQ(run({"--import-save", text, "--store", other.string()}, &said), 0);
    std::vector<fs::path> backups;
    for (const auto& entry : fs::directory_iterator(engine::StoreBackups::FolderFor(other)))
        if (entry.path().filename().string().ends_with("-import.db")) backups.push_back(entry.path());
    // Exactly one, so the two refused imports above left no backup behind; the one found must be
    // named in the output and hold the old chef_count of 3.
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_NE(said.find(backups[0].string()), std::string::npos) << said;
    EXPECT_EQ(engine::SqliteKeyValueStore(backups[0]).GetInt("chef_count"), 3);
    {
        engine::SqliteKeyValueStore imported(other);
        engine::SqliteKeyValueStore original(save);
        EXPECT_EQ(imported.AllEntries(), original.AllEntries());
    }
    // Export and import exclude each other, and an import needs its text; both mistakes are caught
    // while parsing, before a store is opened.
    EXPECT_THROW(ApplicationOptions::Parse({"--export-save", "--import-save", text}), std::invalid_argument);
    EXPECT_THROW(ApplicationOptions::Parse({"--import-save"}), std::invalid_argument);
}

}  // namespace
}  // namespace game
