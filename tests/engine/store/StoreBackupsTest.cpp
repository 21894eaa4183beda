// Backups of the saved game: consistent copies beside the save, thinned out as they age, and
// the newest good one taking the place of a save that is damaged or fails the game's check.
#include "engine/store/StoreBackups.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/store/TempFolder.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::SqliteKeyValueStore;
using engine::StoreBackups;
using engine::StoreUnavailableError;
using engine::SystemTimePoint;

// 2026-12-24 10:00 UTC.
const SystemTimePoint kStart = SystemTimePoint(std::chrono::sys_days(std::chrono::year(2026) / 12 / 24)) + 10h;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void RunSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// "coins" in the file, read through a connection of its own; -1 when it cannot be read.
int CoinsIn(const fs::path& path) {
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;
    int coins = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM key_values WHERE key = 'coins'", -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW)
        coins = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    sqlite3_close(db);
    return coins;
}

std::vector<fs::path> SetAside(const fs::path& save) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(save.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(save.filename().string() + ".corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
            out.push_back(entry.path());
    }
    return out;
}

class StoreBackupsTest : public ::testing::Test {
protected:
    // The game's check, as the game hands one over: a negative balance it cannot have written.
    static std::optional<std::string> Check(const KeyValueStore& store) {
        if (store.GetInt("coins") < 0) return std::string("negative coins");
        return std::nullopt;
    }

    StoreBackups Backups() { return StoreBackups(save, clock, &StoreBackupsTest::Check); }

    // A session: opens the save, sets the coins (with a few hundred other keys, so the file has
    // several pages) and, when asked, backs up; then five minutes pass.
    void Play(int coins, bool backUp) {
        StoreBackups backups = Backups();
        std::unique_ptr<SqliteKeyValueStore> store = backups.Open();
        {
            KeyValueStore::Transaction t(*store);
            store->SetInt("coins", coins);
            for (int i = 0; i < 200; ++i)
                store->SetString("filler_" + std::to_string(i), std::string(100, 'a' + coins));
        }
        if (backUp) {
            ASSERT_TRUE(backups.BackupNow("periodic"));
        }
        clock.Advance(5min);
    }

    engine::test::TempFolder folder;
    fs::path save = folder.Path() / "save.db";
    engine::VirtualClock clock{kStart};
};

TEST_F(StoreBackupsTest, ADamagedSaveOrOneFailingTheCheckIsSetAsideAndTheNewestGoodBackupRestored) {
    struct Damage {
        const char* name;
        void (*apply)(const fs::path& save);
    };
    const std::vector<Damage> damages{
        {"truncated", [](const fs::path& s) { fs::resize_file(s, fs::file_size(s) / 3); }},
        {"pages overwritten",
         [](const fs::path& s) {
             std::string bytes = ReadFile(s);
             for (std::size_t i = 4096; i < bytes.size() && i < 4096 * 4; ++i) bytes[i] = static_cast<char>(i * 7);
             WriteFile(s, bytes);
         }},
        {"a foreign file", [](const fs::path& s) { WriteFile(s, "name,coins\nalice,3\n" + std::string(5000, 'x')); }},
        {"fails the game's check",
         [](const fs::path& s) { RunSql(s, "UPDATE key_values SET value = -5 WHERE key = 'coins'"); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        Play(1, true);
        const SystemTimePoint good = clock.UtcNow();
        Play(2, true);
        Play(3, false);  // after the last backup: lost with the save
        damage.apply(save);
        const std::string damagedBytes = ReadFile(save);

        engine::LogCapture log;
        StoreBackups backups = Backups();
        std::unique_ptr<SqliteKeyValueStore> store = backups.Open();
        EXPECT_EQ(store->GetInt("coins"), 2);
        EXPECT_EQ(store->GetString("filler_7"), std::string(100, 'c'));
        EXPECT_EQ(backups.restoredFrom(), good);
        EXPECT_EQ(backups.TakeRestoreNotice(), good);
        EXPECT_EQ(backups.TakeRestoreNotice(), std::nullopt);  // told once
        EXPECT_NE(log.Text().find("restored from the backup"), std::string::npos) << log.Text();

        // The file that failed is kept as it was, and so are the backups.
        const std::vector<fs::path> aside = SetAside(save);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), damagedBytes);
        EXPECT_EQ(backups.List().size(), 2u);
        // The restored save is the player's from now on.
        store->SetInt("coins", 4);
        store.reset();
        EXPECT_EQ(CoinsIn(save), 4);
    }
}

TEST_F(StoreBackupsTest, ABackupThatIsDamagedOrFailsTheCheckIsPassedOverAndKept) {
    Play(1, true);
    const SystemTimePoint oldest = kStart;
    Play(-1, true);  // a backup of a save that fails the check
    Play(2, true);
    const std::vector<StoreBackups::Backup> made = Backups().List();
    ASSERT_EQ(made.size(), 3u);
    fs::resize_file(made[0].file, 5000);  // the newest, damaged
    WriteFile(save, "not a database");

    StoreBackups backups = Backups();
    std::unique_ptr<SqliteKeyValueStore> store = backups.Open();
    EXPECT_EQ(store->GetInt("coins"), 1);
    EXPECT_EQ(backups.restoredFrom(), oldest);
    EXPECT_EQ(backups.List().size(), 3u);
    EXPECT_EQ(fs::file_size(made[0].file), 5000u);
}

TEST_F(StoreBackupsTest, WithoutAGoodBackupADamagedSaveStartsAFreshGameAndAFailingOneIsPlayedAsItIs) {
    // Damaged, no backup at all: a fresh game, the damaged file kept, as without backups.
    Play(1, false);
    WriteFile(save, "not a database");
    {
        StoreBackups backups = Backups();
        std::unique_ptr<SqliteKeyValueStore> store = backups.Open();
        EXPECT_EQ(store->Count(), 0u);
        EXPECT_EQ(backups.restoredFrom(), std::nullopt);
        ASSERT_EQ(SetAside(save).size(), 1u);
        EXPECT_EQ(ReadFile(SetAside(save)[0]), "not a database");
    }
    // Failing the check, only an empty backup: nothing is set aside, the save is played.
    fs::remove(SetAside(save)[0]);
    Play(-3, false);
    fs::create_directories(StoreBackups::FolderFor(save));
    WriteFile(StoreBackups::FolderFor(save) / "backup-20261224T090000.000Z-periodic.db", "");
    StoreBackups backups = Backups();
    std::unique_ptr<SqliteKeyValueStore> store = backups.Open();
    EXPECT_EQ(store->GetInt("coins"), -3);
    EXPECT_EQ(backups.restoredFrom(), std::nullopt);
    EXPECT_TRUE(SetAside(save).empty());
}

TEST_F(StoreBackupsTest, ASaveThatIsRefusedStaysRefusedWhateverBackupsThereAre) {
    Play(1, true);
    RunSql(save, "PRAGMA user_version = 2");  // a newer version's save
    const std::string bytes = ReadFile(save);
    EXPECT_THROW(Backups().Open(), StoreUnavailableError);
    EXPECT_EQ(ReadFile(save), bytes);
    EXPECT_TRUE(SetAside(save).empty());

    RunSql(save, "PRAGMA user_version = 1");
    StoreBackups first = Backups();
    std::unique_ptr<SqliteKeyValueStore> running = first.Open();
    EXPECT_THROW(Backups().Open(), StoreUnavailableError);  // in use by another copy
    EXPECT_EQ(running->GetInt("coins"), 1);
}

TEST_F(StoreBackupsTest, ABackupHoldsTheLastCommitNotTheOpenTransaction) {
    StoreBackups backups = Backups();
    std::unique_ptr<SqliteKeyValueStore> store = backups.Open();
    store->SetInt("coins", 1);
    std::optional<fs::path> during;
    {
        KeyValueStore::Transaction action(*store);
        store->SetInt("coins", 2);
        during = backups.BackupNow("purchase");
    }
    clock.Advance(1s);
    const std::optional<fs::path> after = backups.BackupNow("purchase");
    ASSERT_TRUE(during && after);
    EXPECT_EQ(CoinsIn(*during), 1);
    EXPECT_EQ(CoinsIn(*after), 2);
    EXPECT_EQ(during->filename().string(), "backup-20261224T100000.000Z-purchase.db");
    // Only finished backups in the folder: no temporary copy is left.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(backups.Folder())) ++files;
    EXPECT_EQ(files, 2u);
}

TEST_F(StoreBackupsTest, BackupsAreThinnedOutAndNamesAreSafe) {
    StoreBackups backups = Backups();
    EXPECT_EQ(backups.BackupNow("periodic"), std::nullopt);  // no save yet
    std::unique_ptr<SqliteKeyValueStore> store = backups.Open();
    store->SetInt("coins", 1);
    // What a game killed in the middle of a backup left behind.
    fs::create_directories(backups.Folder());
    WriteFile(backups.Folder() / ".backup-20261224T090000.000Z-periodic.db.tmp", "half a copy");
    WriteFile(backups.Folder() / ".backup-20261224T090000.000Z-periodic.db.tmp-journal", "its journal");
    std::optional<fs::path> last;
    for (int i = 0; i < 10; ++i) {
        last = backups.BackupNow(i == 9 ? "../Moving Out!" : "periodic");
        clock.Advance(5min);
    }
    ASSERT_TRUE(last);
    EXPECT_EQ(last->parent_path(), backups.Folder());
    EXPECT_EQ(last->filename().string(), "backup-20261224T104500.000Z-moving-out.db");
    // Ten within one hour and one day: the newest three are left, and nothing else.
    const std::vector<StoreBackups::Backup> kept = backups.List();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(std::distance(fs::directory_iterator(backups.Folder()), fs::directory_iterator()), 3);
    EXPECT_EQ(kept[0].made, kStart + 45min);
    EXPECT_EQ(kept[2].made, kStart + 35min);
}

// Counts the syncs of write-ahead logs through a shim over the default file system of SQLite.
class WalSyncCounter {
public:
    WalSyncCounter() {
        _base = sqlite3_vfs_find(nullptr);
        _vfs = *_base;
        _vfs.zName = "wal-sync-counter";
        _vfs.szOsFile = _base->szOsFile + static_cast<int>(sizeof(int));
        _vfs.xOpen = &Open;
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~WalSyncCounter() {
        sqlite3_vfs_register(_base, 1);
        sqlite3_vfs_unregister(&_vfs);
    }
    static int syncs() { return _syncs; }

private:
    static int& IsWal(sqlite3_file* file) {
        return *reinterpret_cast<int*>(reinterpret_cast<char*>(file) + _base->szOsFile);
    }
    // SQLite gives the database, its journals and its log methods of their own: each is patched once.
    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        const int rc = _base->xOpen(_base, name, file, flags, outFlags);
        if (rc != SQLITE_OK || file->pMethods == nullptr) return rc;
        IsWal(file) = (flags & SQLITE_OPEN_WAL) != 0;
        std::size_t i = 0;
        while (i < _count && _original[i] != file->pMethods) ++i;
        if (i == _count && _count < kKinds) {
            _original[i] = file->pMethods;
            _patched[i] = *file->pMethods;
            _patched[i].xSync = &Sync;
            ++_count;
        }
        if (i < _count) file->pMethods = &_patched[i];
        return rc;
    }
    static int Sync(sqlite3_file* file, int flags) {
        if (IsWal(file)) ++_syncs;
        std::size_t i = 0;
        while (&_patched[i] != file->pMethods) ++i;
        return _original[i]->xSync(file, flags);
    }

    static constexpr std::size_t kKinds = 4;
    static inline sqlite3_vfs* _base = nullptr;
    static inline sqlite3_vfs _vfs{};
    static inline const sqlite3_io_methods* _original[kKinds]{};
    static inline sqlite3_io_methods _patched[kKinds]{};
    static inline std::size_t _count = 0;
    static inline int _syncs = 0;
};

TEST_F(StoreBackupsTest, ADurableCommitSyncsTheLogAndOrdinaryCommitsDoNot) {
    WalSyncCounter counter;
    SqliteKeyValueStore store(save);
    store.SetInt("coins", 1);
    int before = WalSyncCounter::syncs();
    store.SetInt("coins", 2);
    EXPECT_EQ(WalSyncCounter::syncs(), before);

    {
        KeyValueStore::Transaction moveOut(store);
        store.MakeCommitDurable();
        store.SetInt("coins", 3);
        EXPECT_EQ(WalSyncCounter::syncs(), before);
    }
    EXPECT_GT(WalSyncCounter::syncs(), before);

    // The next write starts the log afresh (its header is synced); the one after is ordinary again.
    store.SetInt("coins", 4);
    before = WalSyncCounter::syncs();
    store.SetInt("coins", 5);
    EXPECT_EQ(WalSyncCounter::syncs(), before);
}

}  // namespace
