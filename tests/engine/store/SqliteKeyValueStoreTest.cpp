// The saved store's own duties: commits reach the file together, damaged files are moved
// aside, and a writer killed at any moment leaves its last commit intact.
#include "engine/store/SqliteKeyValueStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/store/TempFolder.h"

namespace {

using engine::KeyValueStore;
using engine::SqliteKeyValueStore;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on the file through a connection of its own, as another program would.
void RunSql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

std::vector<fs::path> MovedAsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("save.db.corrupt-")) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

class SqliteKeyValueStoreTest : public ::testing::Test {
protected:
    engine::test::TempFolder folder;
    fs::path path = folder.Path() / "save.db";
};

TEST_F(SqliteKeyValueStoreTest, CommitsReachTheFileTogetherAndOnlyAtTheOutermostEnd) {
    SqliteKeyValueStore store(path);
    ASSERT_TRUE(store.IsPersistent());
    auto committed = [&](std::string_view key) { return SqliteKeyValueStore(path).HasKey(key); };

    store.SetInt("single", 1);
    EXPECT_TRUE(committed("single")) << "a write outside a transaction is committed at once";
    {
        KeyValueStore::Transaction outer(store);
        store.SetInt("a", 1);
        {
            KeyValueStore::Transaction inner(store);
            store.SetInt("b", 2);
        }
        store.SetInt("c", 3);
        EXPECT_FALSE(committed("a"));
        EXPECT_FALSE(committed("b")) << "an inner transaction commits with the outer one";
        EXPECT_FALSE(committed("c"));
    }
    SqliteKeyValueStore reader(path);
    EXPECT_EQ(reader.GetInt("a"), 1);
    EXPECT_EQ(reader.GetInt("b"), 2);
    EXPECT_EQ(reader.GetInt("c"), 3);
}

TEST_F(SqliteKeyValueStoreTest, FileIsInWalMode) {
    { SqliteKeyValueStore store(path); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &query, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)), "wal");
    sqlite3_finalize(query);
    sqlite3_close(db);
}

TEST_F(SqliteKeyValueStoreTest, AnEmptyFileIsTakenAsAFreshStore) {
    WriteFile(path, "");
    {
        SqliteKeyValueStore store(path);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.MovedAsidePath().empty());
        store.SetString("scene_to_load", "Level 2");
    }
    EXPECT_TRUE(MovedAsideFiles(folder.Path()).empty());
    EXPECT_EQ(SqliteKeyValueStore(path).GetString("scene_to_load"), "Level 2");
}

TEST_F(SqliteKeyValueStoreTest, TheMissingFolderOfTheFileIsCreated) {
    const fs::path nested = folder.Path() / "a" / "b" / "save.db";
    { SqliteKeyValueStore(nested).SetInt("k", 1); }
    EXPECT_EQ(SqliteKeyValueStore(nested).GetInt("k"), 1);
}

TEST_F(SqliteKeyValueStoreTest, UnreadableEntriesAreSkippedWithAWarningAndTheRestLoads) {
    { SqliteKeyValueStore(path).SetInt("good", 5); }
    RunSql(path,
           "INSERT INTO key_values VALUES('unknown_type', 9, 1);"
           "INSERT INTO key_values VALUES('int_as_text', 0, 'twelve');"
           "INSERT INTO key_values VALUES('int_too_big', 0, 9000000000);"
           "INSERT INTO key_values VALUES('text_as_blob', 2, x'00ff');");
    engine::LogCapture log;
    SqliteKeyValueStore store(path);
    EXPECT_TRUE(store.MovedAsidePath().empty()) << "one bad entry is no reason to drop the save";
    EXPECT_EQ(store.GetInt("good"), 5);
    for (const char* key : {"unknown_type", "int_as_text", "int_too_big", "text_as_blob"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store.HasKey(key));
        EXPECT_TRUE(log.Contains("\"" + std::string(key) + "\"")) << log.Text();
    }
    store.SetInt("int_as_text", 12);  // a later write replaces the bad entry
    EXPECT_EQ(SqliteKeyValueStore(path).GetInt("int_as_text"), 12);
}

// Ways a save file can turn up damaged; each is moved aside whole and a fresh store starts.
struct DamagedFileCase {
    const char* name;
    std::function<void(const fs::path&)> damage;
    bool withSidecars = false;  // also leave garbage -wal and -shm files next to it
};

void FillStore(const fs::path& path, int entries) {
    SqliteKeyValueStore store(path);
    KeyValueStore::Transaction fill(store);
    for (int i = 0; i < entries; ++i) store.SetString("key_" + std::to_string(i), std::string(200, 'v'));
}

const std::vector<DamagedFileCase>& DamagedFileCases() {
    static const std::vector<DamagedFileCase> cases = {
        {"garbage bytes",
         [](const fs::path& p) {
             std::string bytes;
             for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>((i * 37 + 11) % 256));
             WriteFile(p, bytes);
         },
         true},
        {"text file", [](const fs::path& p) { WriteFile(p, "coins=100\ngems=5\n"); }},
        {"another program's database", [](const fs::path& p) { RunSql(p, "CREATE TABLE scores(name, points);"); }},
        {"an older layout",
         [](const fs::path& p) { RunSql(p, "CREATE TABLE key_values(key TEXT PRIMARY KEY, value);"); }},
        {"our table plus a foreign one",
         [](const fs::path& p) {
             { SqliteKeyValueStore(p).SetInt("k", 1); }
             RunSql(p, "CREATE TABLE extra(x);");
         }},
        {"damaged pages",
         [](const fs::path& p) {
             FillStore(p, 2000);
             std::string bytes = ReadFile(p);
             ASSERT_GT(bytes.size(), 40000u);
             for (std::size_t i = 8192; i < 40000; ++i) bytes[i] = static_cast<char>(i * 7);
             WriteFile(p, bytes);
         }},
        {"truncated",
         [](const fs::path& p) {
             FillStore(p, 2000);
             std::string bytes = ReadFile(p);
             WriteFile(p, bytes.substr(0, bytes.size() / 2));
         }},
    };
    return cases;
}

TEST_F(SqliteKeyValueStoreTest, DamagedFilesAreMovedAsideAndAFreshStoreWorks) {
    for (const DamagedFileCase& c : DamagedFileCases()) {
        SCOPED_TRACE(c.name);
        engine::test::TempFolder caseFolder;
        const fs::path file = caseFolder.Path() / "save.db";
        c.damage(file);
        if (c.withSidecars) {
            WriteFile(fs::path(file.string() + "-wal"), "not a wal");
            WriteFile(fs::path(file.string() + "-shm"), "not a shm");
        }
        const std::string damaged = ReadFile(file);

        engine::LogCapture log;
        {
            SqliteKeyValueStore store(file);
            ASSERT_TRUE(store.IsPersistent());
            EXPECT_EQ(store.Count(), 0u);
            const auto moved = MovedAsideFiles(caseFolder.Path());
            ASSERT_FALSE(moved.empty()) << log.Text();
            EXPECT_EQ(store.MovedAsidePath(), moved.front());
            EXPECT_TRUE(ReadFile(moved.front()) == damaged) << "kept as it was, for inspection";
            EXPECT_TRUE(log.Contains(file.string())) << log.Text();
            EXPECT_TRUE(log.Contains(moved.front().string())) << log.Text();
            if (c.withSidecars) {
                // The -wal may hold the last commits: kept byte for byte. The -shm is only an
                // index SQLite rebuilds, so it just goes along.
                EXPECT_EQ(ReadFile(moved.front().string() + "-wal"), "not a wal");
                EXPECT_TRUE(fs::exists(moved.front().string() + "-shm"));
            }
            store.SetString("scene_to_load", "Level 1");
        }
        SqliteKeyValueStore reopened(file);
        EXPECT_TRUE(reopened.MovedAsidePath().empty());
        EXPECT_EQ(reopened.GetString("scene_to_load"), "Level 1");
    }
}

TEST_F(SqliteKeyValueStoreTest, SecondDamagedFileInTheSameSecondGetsItsOwnName) {
    for (int i = 0; i < 2; ++i) {
        WriteFile(path, std::string(4096, static_cast<char>('a' + i)));
        SqliteKeyValueStore store(path);
        EXPECT_TRUE(store.IsPersistent());
    }
    const auto moved = MovedAsideFiles(folder.Path());
    ASSERT_EQ(moved.size(), 2u);
    std::vector<std::string> contents{ReadFile(moved[0]), ReadFile(moved[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0], std::string(4096, 'a'));
    EXPECT_EQ(contents[1], std::string(4096, 'b'));
}

TEST_F(SqliteKeyValueStoreTest, AFileLockedByAnotherProgramIsLeftAlone) {
    { SqliteKeyValueStore(path).SetInt("coins", 10); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);

    engine::LogCapture log;
    {
        SqliteKeyValueStore store(path);
        EXPECT_FALSE(store.IsPersistent()) << "a busy file is not damaged and must not be replaced";
        EXPECT_TRUE(log.Contains(path.string()));
        store.SetInt("coins", 20);  // still usable, for this run
        EXPECT_EQ(store.GetInt("coins"), 20);
    }
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(MovedAsideFiles(folder.Path()).empty());
    EXPECT_EQ(SqliteKeyValueStore(path).GetInt("coins"), 10);
}

TEST_F(SqliteKeyValueStoreTest, AnUnusablePathFallsBackToMemoryWithoutThrowing) {
    WriteFile(folder.Path() / "plain-file", "x");
    const fs::path impossible = folder.Path() / "plain-file" / "save.db";  // its folder is a file
    engine::LogCapture log;
    SqliteKeyValueStore store(impossible);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.Contains(impossible.string())) << log.Text();
    {
        KeyValueStore::Transaction save(store);
        store.SetInt("k", 1);
    }
    EXPECT_EQ(store.GetInt("k"), 1);
    EXPECT_EQ(ReadFile(folder.Path() / "plain-file"), "x");
}

// A child process saves three keys with the same counter per transaction until it is killed
// without warning; whatever moment that hits, the file must hold one whole transaction.
TEST_F(SqliteKeyValueStoreTest, WriterKilledMidRunLeavesItsLastCommitIntact) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        SqliteKeyValueStore store(path);
        if (!store.IsPersistent()) _exit(2);
        for (int n = 1;; ++n) {
            {
                KeyValueStore::Transaction save(store);
                store.SetInt("a", n);
                store.SetInt("b", n);
                store.SetInt("c", n);
            }
            if (n == 1 && write(ready[1], "1", 1) != 1) _exit(3);
        }
    }
    close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    const bool started = poll(&wait, 1, 10000) == 1;
    if (started) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    ASSERT_TRUE(started) << "the writer never committed";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    engine::LogCapture log;
    SqliteKeyValueStore store(path);
    ASSERT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.MovedAsidePath().empty()) << log.Text();
    const int n = store.GetInt("a");
    EXPECT_GT(n, 0);
    EXPECT_EQ(store.GetInt("b"), n);
    EXPECT_EQ(store.GetInt("c"), n);
    EXPECT_EQ(store.Count(), 3u);
}

}  // namespace
