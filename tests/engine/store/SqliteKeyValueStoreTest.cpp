// The saved store's own duties: commits reach the file together, only damaged files are moved
// aside (anything else refuses to open and is left alone), one game at a time holds the file,
// failed saves are caught up, and a writer killed at any moment leaves its last commit intact.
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
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/store/TempFolder.h"

namespace {

using engine::KeyValueStore;
using engine::SqliteKeyValueStore;
using engine::StoreUnavailableError;
namespace fs = std::filesystem;

// Binary mode keeps the bytes exact for comparisons. A file that cannot be opened gives an empty
// string, the same result as an empty file.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. Writing an empty string still creates the file, which gives a save
// of zero bytes.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on the file through a connection of its own, as another program would.
void RunSql(const fs::path& path, const char* sql) {
    // sqlite3_open creates a missing file, so a test can also build a foreign database from
    // nothing with this helper. A failing ASSERT here returns from the helper only, and the
    // calling test goes on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // SQLite allocates the error text, so it has to be released with sqlite3_free. It stays null
    // on success, which sqlite3_free accepts.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// What the file holds, key to value as text, read through a connection of its own while the
// store may still hold the file (a second store on it would be refused).
std::map<std::string, std::string> FileEntries(const fs::path& path) {
    std::map<std::string, std::string> entries;
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error here, so a check cannot quietly create
    // the save it is looking for.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "SELECT key, CAST(value AS TEXT) FROM key_values", -1, &query, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot read " << path << ": " << sqlite3_errmsg(db);
    } else {
        // The pointer SQLite returns is valid only until the next step, so the text is copied at
        // once. A NULL column becomes an empty string, since std::string cannot be built from a
        // null pointer.
        auto text = [&](int column) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(query, column));
            return std::string(t ? t : "");
        };
        while (sqlite3_step(query) == SQLITE_ROW) entries[text(0)] = text(1);
    }
    // The failure path comes through here too: both calls accept null, and a failed open can still
    // leave a handle to close. The statement goes first because sqlite3_close refuses a connection
    // with unfinished statements.
    sqlite3_finalize(query);
    sqlite3_close(db);
    return entries;
}

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
std::size_t Occurrences(const std::string& text, std::string_view needle) {
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
    return count;
}

// Directory order is unspecified, so the result is sorted. The -wal and -shm files moved along
// with a save match the prefix too. The save's own name is a prefix of theirs and sorts before
// them, so after a single move front() is the save itself.
std::vector<fs::path> MovedAsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("save.db.corrupt-")) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

class SqliteKeyValueStoreTest : public ::testing::Test {
protected:
    // Must stay above path: members are initialised in the order they are declared, and path is
    // built from the folder.
    engine::test::TempFolder folder;
    fs::path path = folder.Path() / "save.db";
};

TEST_F(SqliteKeyValueStoreTest, CommitsReachTheFileTogetherAndOnlyAtTheOutermostEnd) {
    SqliteKeyValueStore store(path);
    // Asks through a second connection, which sees only committed data. The store's own getters
    // could not tell a pending write from a committed one.
    auto committed = [&](const std::string& key) { return FileEntries(path).contains(key); };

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
        // The inner transaction has already ended here and the outer one has not, so a commit made
        // by the inner end would show "b" in the file.
        EXPECT_FALSE(committed("a"));
        EXPECT_FALSE(committed("b")) << "an inner transaction commits with the outer one";
        EXPECT_FALSE(committed("c"));
    }
    const std::map<std::string, std::string> expected = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"single", "1"}};
    EXPECT_EQ(FileEntries(path), expected);
}

// WAL mode is recorded in the database file itself, so a plain connection opened after the store
// has closed still reports it.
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
    // SQLite takes a file of zero bytes as a valid empty database, so this must not be mistaken
    // for damage.
    WriteFile(path, "");
    {
        SqliteKeyValueStore store(path);
        EXPECT_TRUE(store.MovedAsidePath().empty());
        store.SetString("scene_to_load", "Level 2");
    }
    EXPECT_TRUE(MovedAsideFiles(folder.Path()).empty());
    // The block above closes the first store before this one opens, since a second store on an
    // open file is refused. The value therefore comes from the file.
    EXPECT_EQ(SqliteKeyValueStore(path).GetString("scene_to_load"), "Level 2");
}

TEST_F(SqliteKeyValueStoreTest, TheMissingFolderOfTheFileIsCreated) {
    // Neither "a" nor "a/b" exists yet, so more than one level has to be created.
    const fs::path nested = folder.Path() / "a" / "b" / "save.db";
    { SqliteKeyValueStore(nested).SetInt("k", 1); }
    EXPECT_EQ(SqliteKeyValueStore(nested).GetInt("k"), 1);
}

TEST_F(SqliteKeyValueStoreTest, UnreadableEntriesAreSkippedWithAWarningAndTheRestLoads) {
    { SqliteKeyValueStore(path).SetInt("good", 5); }
    // Each row breaks a different rule: a type number the store does not know, text stored as an
    // integer, an integer above 2147483647 (the largest a 32-bit int holds), and a blob where text
    // is expected.
    RunSql(path,
           "INSERT INTO key_values VALUES('unknown_type', 9, 1);"
           "INSERT INTO key_values VALUES('int_as_text', 0, 'twelve');"
           "INSERT INTO key_values VALUES('int_too_big', 0, 9000000000);"
           "INSERT INTO key_values VALUES('text_as_blob', 2, x'00ff');");
    // Entries are read while the store opens, so the capture must begin before the store is
    // constructed.
    engine::LogCapture log;
    SqliteKeyValueStore store(path);
    EXPECT_TRUE(store.MovedAsidePath().empty()) << "one bad entry is no reason to drop the save";
    EXPECT_EQ(store.GetInt("good"), 5);
    for (const char* key : {"unknown_type", "int_as_text", "int_too_big", "text_as_blob"}) {
        SCOPED_TRACE(key);
        // The key must be absent, not present with a default value, and the log must name it in
        // quotes so that each skipped entry can be traced.
        EXPECT_FALSE(store.HasKey(key));
        EXPECT_TRUE(log.Contains("\"" + std::string(key) + "\"")) << log.Text();
    }
    store.SetInt("int_as_text", 12);  // a later write replaces the bad entry
    EXPECT_EQ(FileEntries(path)["int_as_text"], "12");
}

// Ways a save file can turn up damaged; each is moved aside whole and a fresh store starts.
struct DamagedFileCase {
    const char* name;
    // Creates the damaged file at the given path, in a folder that is still empty. It returns
    // void, which lets the lambdas use ASSERT macros.
    std::function<void(const fs::path&)> damage;
    bool withSidecars = false;  // also leave garbage -wal and -shm files next to it
};

// One transaction turns all entries into a single commit. It is declared after the store, so it
// ends first, while the store is still open. Closing the last connection then moves the WAL
// content into the main file, which the damage cases read and alter.
void FillStore(const fs::path& path, int entries) {
    SqliteKeyValueStore store(path);
    KeyValueStore::Transaction fill(store);
    for (int i = 0; i < entries; ++i) store.SetString("key_" + std::to_string(i), std::string(200, 'v'));
}

const std::vector<DamagedFileCase>& DamagedFileCases() {
    static const std::vector<DamagedFileCase> cases = {
        {"garbage bytes",
         [](const fs::path& p) {
             // A fixed pattern, the same on every run. It starts with the bytes 11, 48, 85, which
             // cannot be the "SQLite format 3" text that opens every SQLite database.
             std::string bytes;
             for (int i = 0; i < 8192; ++i) bytes.push_back(static_cast<char>((i * 37 + 11) % 256));
             WriteFile(p, bytes);
         },
         true},
        {"text file", [](const fs::path& p) { WriteFile(p, "coins=100\ngems=5\n"); }},
        {"damaged pages",
         [](const fs::path& p) {
             // 2000 values of 200 bytes make at least 400,000 bytes, well past the range
             // overwritten below. The first 8192 bytes stay intact, so the file still has a valid
             // header and the damage shows only when later pages are read.
             FillStore(p, 2000);
             std::string bytes = ReadFile(p);
             // Guards the loop below, which writes up to index 39999 without checking the size.
             ASSERT_GT(bytes.size(), 40000u);
             for (std::size_t i = 8192; i < 40000; ++i) bytes[i] = static_cast<char>(i * 7);
             WriteFile(p, bytes);
         }},
        {"truncated",
         [](const fs::path& p) {
             // The header survives in the first half and still counts the pages of the whole file,
             // so the size no longer matches it.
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
        // A folder for each case keeps files moved aside by an earlier case out of this one's
        // listing.
        engine::test::TempFolder caseFolder;
        const fs::path file = caseFolder.Path() / "save.db";
        c.damage(file);
        if (c.withSidecars) {
            WriteFile(fs::path(file.string() + "-wal"), "not a wal");
            WriteFile(fs::path(file.string() + "-shm"), "not a shm");
        }
        // Read before the store opens, because afterwards a fresh save stands under this name.
        const std::string damaged = ReadFile(file);

        engine::LogCapture log;
        {
            SqliteKeyValueStore store(file);
            EXPECT_EQ(store.Count(), 0u);
            const auto moved = MovedAsideFiles(caseFolder.Path());
            // Has to stop the test when nothing was moved: front() on an empty vector is
            // undefined.
            ASSERT_FALSE(moved.empty()) << log.Text();
            EXPECT_EQ(store.MovedAsidePath(), moved.front());
            // Compared inside EXPECT_TRUE so that a mismatch does not print hundreds of kilobytes
            // of binary data.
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
        // The replacement file must itself count as a good save: reopening moves nothing aside and
        // finds the value written above.
        SqliteKeyValueStore reopened(file);
        EXPECT_TRUE(reopened.MovedAsidePath().empty());
        EXPECT_EQ(reopened.GetString("scene_to_load"), "Level 1");
    }
}

TEST_F(SqliteKeyValueStoreTest, SecondDamagedFileInTheSameSecondGetsItsOwnName) {
    // The first round leaves 4096 bytes of 'a' moved aside and a fresh save in place. The second
    // overwrites that save with 'b' and opens again, normally within the same second. If both
    // moves used one name, the later would replace the earlier and only one file would be found.
    for (int i = 0; i < 2; ++i) {
        WriteFile(path, std::string(4096, static_cast<char>('a' + i)));
        SqliteKeyValueStore store(path);
    }
    const auto moved = MovedAsideFiles(folder.Path());
    ASSERT_EQ(moved.size(), 2u);
    // Sorted by content because the names need not tell which file was moved first.
    std::vector<std::string> contents{ReadFile(moved[0]), ReadFile(moved[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0], std::string(4096, 'a'));
    EXPECT_EQ(contents[1], std::string(4096, 'b'));
}

// What a refused open must leave as it was: the bytes of every file, the folders. Opening may
// add the lock file, a -shm index and empty files (an empty save is a fresh one).
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        // A -wal file is not skipped by name: if a refused open left one with content, the
        // comparison would show it.
        if (name.ends_with(".lock") || name.ends_with("-shm")) continue;
        // Folders get a marker in place of bytes, so a folder that vanished, appeared or turned
        // into a file also shows as a difference.
        const std::string bytes = entry.is_regular_file() ? ReadFile(entry.path()) : "<folder>";
        if (entry.is_regular_file() && bytes.empty()) continue;
        found[name] = bytes;
    }
    return found;
}

// A save that is not damaged but cannot be used now: the game must not start, and must not
// replace it with a fresh one.
struct RefusedCase {
    const char* name;
    // Receives the path of "save.db" whatever storeName says, and sets the scene there or next to
    // it.
    std::function<void(const fs::path&)> prepare;
    const char* reason;  // part of the message
    // The path to open, relative to the case's folder. With "plain/save.db" the parent "plain" is
    // an ordinary file, so no folder can be made there.
    fs::path storeName = "save.db";
    // Runs on the store's own connection when it opens. Empty means no hook, and only the full
    // disk case sets one.
    SqliteKeyValueStore::ConnectionHook onConnect = {};
};

TEST_F(SqliteKeyValueStoreTest, SavesThatAreNotDamagedAreRefusedAndLeftAsTheyWere) {
    // The temporary store closes at the end of the statement, so the file is free again before
    // RunSql changes it or the case opens it.
    auto saved = [](const fs::path& p) { SqliteKeyValueStore(p).SetInt("coins", 10); };
    // A fresh file gets no room at all: creating the table fails as on a full disk.
    auto fullDisk = [](sqlite3* db) { sqlite3_exec(db, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr); };
    const std::vector<RefusedCase> cases = {
        {"a folder in its place",
         [](const fs::path& p) {
             fs::create_directory(p);
             WriteFile(p / "notes.txt", "mine");
         },
         "is a folder, not a file"},
        {"its folder is a plain file", [](const fs::path& p) { WriteFile(p.parent_path() / "plain", "x"); },
         "cannot be created", "plain/save.db"},
        {"a newer version",
         [&](const fs::path& p) {
             // A good save is written first, so the version number is the only thing that differs
             // from what the store accepts.
             saved(p);
             RunSql(p, "PRAGMA user_version = 2;");
         },
         "newer version of the game"},
        {"our table plus a newer index",
         [&](const fs::path& p) {
             // The entries themselves remain readable; the unknown index alone must be enough to
             // refuse. The message has to name both the index and the table it belongs to.
             saved(p);
             RunSql(p, "CREATE INDEX by_type ON key_values(type);");
         },
         "does not know (index by_type, table key_values)"},
        {"our table plus a newer table",
         [&](const fs::path& p) {
             saved(p);
             RunSql(p, "CREATE TABLE boosters(x);");
         },
         "does not know"},
        {"another program's database", [](const fs::path& p) { RunSql(p, "CREATE TABLE scores(name, points);"); },
         "is not a save this game can read"},
        {"an older layout",
         [](const fs::path& p) { RunSql(p, "CREATE TABLE key_values(key TEXT PRIMARY KEY, value);"); },
         "is not a save this game can read"},
        {"a full disk at launch", [](const fs::path&) {}, "the disk is full", "save.db", fullDisk},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::TempFolder caseFolder;
        const fs::path file = caseFolder.Path() / c.storeName;
        c.prepare(caseFolder.Path() / "save.db");
        // Taken after the preparation and before the open, so any difference found below comes
        // from the refused open.
        const auto before = Contents(caseFolder.Path());
        try {
            SqliteKeyValueStore store(file, c.onConnect);
            ADD_FAILURE() << "opened";
        } catch (const StoreUnavailableError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("\"" + file.string() + "\""), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            // The exception carries the path exactly as it was given to the store, so a caller
            // need not pick it out of the message.
            EXPECT_EQ(e.Path(), file);
        }
        // Outside the try block, so by now no store is open, even if the open wrongly succeeded.
        EXPECT_EQ(Contents(caseFolder.Path()), before);
    }
}

TEST_F(SqliteKeyValueStoreTest, AFileLockedByAnotherProgramIsRefusedAndLeftAlone) {
    { SqliteKeyValueStore(path).SetInt("coins", 10); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets readers in. With the exclusive locking mode set
    // first, the connection shuts out every other one.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    try {
        SqliteKeyValueStore store(path);
        ADD_FAILURE() << "a busy file must not be used for this run only: its progress would be lost";
    } catch (const StoreUnavailableError& e) {
        EXPECT_NE(std::string(e.what()).find("in use by another program"), std::string::npos) << e.what();
    }
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    // An exclusive locking mode keeps its locks after COMMIT. Only closing the connection frees
    // the file for the final check.
    sqlite3_close(other);

    EXPECT_TRUE(MovedAsideFiles(folder.Path()).empty());
    EXPECT_EQ(SqliteKeyValueStore(path).GetInt("coins"), 10);
}

// Runs the store's open in a child that is not the owner of the file (root reads anything, so
// a root child becomes "nobody"); returns the refusal's message, or what went otherwise.
std::string OpenAsAnotherUser(const fs::path& file) {
    // After fork the child works on its own copy of memory, so its message can come back only
    // through a pipe.
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(out[0]);
        // The group has to change first: once the user is no longer root, setgid would be refused.
        // When the tests do not run as root, the child keeps its user and the file's mode binds it
        // as the owner.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        std::string message = "opened";
        try {
            SqliteKeyValueStore store(file);
        } catch (const StoreUnavailableError& e) {
            message = e.what();
        } catch (const std::exception& e) {
            message = std::string("other error: ") + e.what();
        }
        const bool written = write(out[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
        // Leaves at once, without running the destructors and exit handlers copied from the test
        // process. A message written only in part counts as a failure.
        _exit(written ? 0 : 4);
    }
    // The parent's copy of the write end must go, or the read loop below would never see the end
    // of the data and would wait forever.
    close(out[1]);
    std::string message;
    char buffer[512];
    // Collects messages longer than the buffer piece by piece. It stops at 0, when the child's end
    // is closed, and at -1, a read error.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) message.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Keeps a crash or a failed change of user from passing for a refusal message: the text
    // returned then matches none of the expected reasons.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed, status " + std::to_string(status);
    return message;
}

TEST_F(SqliteKeyValueStoreTest, AFileThePlayerMayNotReadOrWriteIsRefusedAndLeftAlone) {
    const std::vector<std::pair<fs::perms, const char*>> cases = {
        {fs::perms::none, "cannot be opened for reading and writing"},
        {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, "can be read but not written"},
    };
    // The folder lets the other user in and make the lock file: only the file is off limits.
    fs::permissions(folder.Path(), fs::perms::all);
    for (const auto& [mode, reason] : cases) {
        SCOPED_TRACE(reason);
        // Clears the restricted file of the previous round so that a normal save can be made
        // again. In the first round there is nothing to remove, which is not an error.
        fs::remove(path);
        { SqliteKeyValueStore(path).SetInt("coins", 10); }
        // Saving as this user has just made a lock file. Without removing it, the other user could
        // be stopped by the lock file and not by the save's mode.
        fs::remove(folder.Path() / "save.db.lock");
        fs::permissions(path, mode);
        const std::string bytes = ReadFile(path);

        const std::string message = OpenAsAnotherUser(path);
        EXPECT_NE(message.find("\"" + path.string() + "\""), std::string::npos) << message;
        EXPECT_NE(message.find(reason), std::string::npos) << message;
        EXPECT_TRUE(MovedAsideFiles(folder.Path()).empty());
        EXPECT_EQ(ReadFile(path), bytes);
    }
}

TEST_F(SqliteKeyValueStoreTest, NamesThatWouldSaveNothingAreRefused) {
    // SQLite takes an empty name as a temporary database that is deleted on close, and ":memory:"
    // as one held in RAM. A "file:" name may be read as a URI, whose options can also ask for
    // memory, so even the one that points to a real path is refused.
    const std::vector<std::string> names = {"", ":memory:", "file:" + path.string(), "file::memory:?cache=shared",
                                            "file:" + path.string() + "?mode=memory"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        try {
            // The braces matter: with parentheses this line would declare a function that takes a
            // parameter called name, and no store would be opened.
            SqliteKeyValueStore store{fs::path(name)};
            ADD_FAILURE() << "opened";
        } catch (const StoreUnavailableError& e) {
            EXPECT_NE(std::string(e.what()).find("\"" + name + "\""), std::string::npos) << e.what();
        }
    }
    // The refusal has to come before anything is created in the folder, the lock file included.
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST_F(SqliteKeyValueStoreTest, ASecondStoreOnTheSameFileIsRefusedWhileTheFirstIsOpen) {
    const fs::path link = folder.Path() / "link.db";
    // The link is made before the save exists and points to it once the first store creates it.
    // Both names then lead to one file, so the refusal must depend on the file and not on how its
    // name is written.
    fs::create_symlink(path, link);
    {
        SqliteKeyValueStore first(path);
        first.SetInt("coins", 10);
        for (const fs::path& name : {path, link}) {
            SCOPED_TRACE(name);
            try {
                SqliteKeyValueStore second(name);
                ADD_FAILURE() << "two stores would overwrite each other's saves";
            } catch (const StoreUnavailableError& e) {
                EXPECT_NE(std::string(e.what()).find("is in use by another running copy of the game"),
                          std::string::npos)
                    << e.what();
                EXPECT_NE(std::string(e.what()).find(name.string()), std::string::npos) << e.what();
            }
        }
        first.SetInt("coins", 11);  // the first one goes on saving
    }
    // Reading 11 also shows that the refused opens did not stop the first store from saving.
    EXPECT_EQ(SqliteKeyValueStore(link).GetInt("coins"), 11) << "closing the first one frees the file";
}

TEST_F(SqliteKeyValueStoreTest, AKilledGameLeavesNoLockBehind) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        try {
            SqliteKeyValueStore store(path);
            store.SetInt("coins", 7);
            // Sent only after SetInt, which commits at once outside a transaction. When the byte
            // arrives, the child holds the file and 7 is already in it.
            if (write(ready[1], "1", 1) != 1) _exit(3);
            // pause returns after a handled signal, so it is repeated. The store must stay open
            // until the process is killed.
            for (;;) pause();
        } catch (const std::exception&) {
            _exit(2);
        }
    }
    close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    // Waits at most 10 seconds, so a child that hangs cannot hang the test.
    const bool started = poll(&wait, 1, 10000) == 1;
    bool refused = false;
    if (started) {
        try {
            SqliteKeyValueStore store(path);
        } catch (const StoreUnavailableError& e) {
            refused = std::string(e.what()).find("another running copy") != std::string::npos;
        }
    }
    // Comes before the assertions, since a failing ASSERT returns and would leave the child paused
    // forever. SIGKILL cannot be caught, so the child's store gets no chance to close.
    kill(child, SIGKILL);
    // Once this returns the child is gone, and the final open cannot meet a process that is still
    // ending.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    ASSERT_TRUE(started) << "the other game never opened the store";
    EXPECT_TRUE(refused) << "the save was opened while another game held it";
    EXPECT_EQ(SqliteKeyValueStore(path).GetInt("coins"), 7);
}

// The store's own connection, caught at open, through which a test fills the disk: SQLite
// fails any write that needs a page beyond max_page_count as it fails on a full disk.
class DiskSpace {
public:
    // The hook keeps a pointer to this object, and the connection still belongs to the store.
    // Declare the object before the store, and call Fill and Free only while the store is open.
    SqliteKeyValueStore::ConnectionHook Hook() {
        return [this](sqlite3* db) { _db = db; };
    }
    // The limit becomes the current size: pages already in the file can still be rewritten, but
    // the file cannot grow.
    void Fill() { Limit(PageCount()); }
    void Free() { Limit(1'000'000'000); }

private:
    long long PageCount() {
        sqlite3_stmt* query = nullptr;
        long long pages = 0;
        if (sqlite3_prepare_v2(_db, "PRAGMA page_count", -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW)
            pages = sqlite3_column_int64(query, 0);
        sqlite3_finalize(query);
        return pages;
    }
    void Limit(long long pages) {
        const std::string sql = "PRAGMA max_page_count = " + std::to_string(pages);
        ASSERT_EQ(sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3* _db = nullptr;
};

// At 12288 bytes it cannot fit in the free space of an existing 4096-byte page, so on a filled
// disk it fails where a small integer may still fit.
const std::string kBig(3 * 4096, 'x');  // needs pages of its own

TEST_F(SqliteKeyValueStoreTest, SavesThatFailOnAFullDiskAreCaughtUpWhenSpaceReturns) {
    DiskSpace disk;
    SqliteKeyValueStore store(path, disk.Hook());
    store.SetInt("coins", 1);
    store.SetInt("doomed", 5);
    // The state the file must keep through the whole failure: coins 1 and doomed 5.
    const auto committed = FileEntries(path);

    engine::LogCapture log;
    disk.Fill();
    {
        KeyValueStore::Transaction save(store);
        store.SetInt("coins", 2);  // fits, but must not be committed without the rest
        store.SetString("big_a", kBig);
    }
    EXPECT_EQ(FileEntries(path), committed) << "the file keeps the last state that was committed";
    store.SetString("big_b", kBig);  // a write of its own
    // A delete needs no new page, yet the file is expected to stay unchanged below: with earlier
    // changes still unsaved, it must not go ahead of them.
    store.DeleteKey("doomed");
    try {
        // The exception ends the transaction early. In memory coins goes 1, 2, 100 and then 3 with
        // the next save, while the file stays at 1 throughout.
        KeyValueStore::Transaction save(store);
        store.SetInt("coins", 100);
        throw std::runtime_error("half a save");
    } catch (const std::runtime_error&) {
    }
    {
        KeyValueStore::Transaction save(store);
        store.SetInt("coins", 3);
        store.SetString("big_c", kBig);
    }
    // The game plays on with what it wrote.
    EXPECT_EQ(store.GetInt("coins"), 3);
    EXPECT_EQ(store.GetString("big_b"), kBig);
    EXPECT_FALSE(store.HasKey("doomed"));
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(FileEntries(path), committed);
    EXPECT_EQ(Occurrences(log.Text(), "Cannot save the game to \"" + path.string() + "\""), 1u)
        << "one failure episode, one report:\n"
        << log.Text();

    disk.Free();
    // This small write is the first one after space returns and has to carry everything pending:
    // the three big values, coins at 3 and the removal of doomed.
    store.SetInt("tips", 1);
    EXPECT_FALSE(store.HasUnsavedChanges());
    const std::map<std::string, std::string> caughtUp = {
        {"big_a", kBig}, {"big_b", kBig}, {"big_c", kBig}, {"coins", "3"}, {"tips", "1"}};
    EXPECT_EQ(FileEntries(path), caughtUp);
    EXPECT_TRUE(log.Contains("saved to \"" + path.string() + "\" again")) << log.Text();

    // Sets the limit to the size the file has now, after the catch-up. The log capture still holds
    // the first report, so a second episode brings the count to 2.
    disk.Fill();
    store.SetString("big_d", kBig);
    EXPECT_EQ(Occurrences(log.Text(), "Cannot save the game to"), 2u) << "a new episode is reported again";
}

TEST_F(SqliteKeyValueStoreTest, AFailedDeleteAllIsCaughtUpWhenTheStoreCloses) {
    // Lives outside the block because the store's hook points to it and the disk is freed just
    // before the store closes.
    DiskSpace disk;
    {
        SqliteKeyValueStore store(path, disk.Hook());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        disk.Fill();
        {
            KeyValueStore::Transaction moveOut(store);
            store.DeleteAll();
            store.SetString("big", kBig);
        }
        // Both old entries must still be there: a deletion that got through without the new value
        // would leave the player with nothing.
        EXPECT_EQ(FileEntries(path).size(), 2u);
        disk.Free();  // and the game quits without another save
    }
    // Neither "a" nor "b" may come back: catching up has to repeat the deletion as well as the
    // write.
    const std::map<std::string, std::string> expected = {{"big", kBig}};
    EXPECT_EQ(FileEntries(path), expected);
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
        // Keeps the store alive beyond the try block, so that only the open is guarded and the
        // loop below can go on using it.
        std::unique_ptr<SqliteKeyValueStore> opened;
        try {
            opened = std::make_unique<SqliteKeyValueStore>(path);
        } catch (const StoreUnavailableError&) {
            _exit(2);
        }
        SqliteKeyValueStore& store = *opened;
        // The three keys get the same number in each round, so a transaction that reached the file
        // only in part would show as unequal values.
        for (int n = 1;; ++n) {
            {
                KeyValueStore::Transaction save(store);
                store.SetInt("a", n);
                store.SetInt("b", n);
                store.SetInt("c", n);
            }
            // The first transaction has ended by now, so once the parent gets this byte at least n
            // = 1 is committed. That is why "a" must be above 0 later.
            if (n == 1 && write(ready[1], "1", 1) != 1) _exit(3);
        }
    }
    close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    const bool started = poll(&wait, 1, 10000) == 1;
    // Gives the writer time for further commits, so the kill can land anywhere in a transaction.
    if (started) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    ASSERT_TRUE(started) << "the writer never committed";
    // Proves that the writer was still running when killed. An exit with status 2 or 3 would mean
    // the test never interrupted a save.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    engine::LogCapture log;
    SqliteKeyValueStore store(path);
    // Whatever the kill leaves behind, such as a -wal file not yet merged, must be recovered on
    // open and not taken for damage.
    EXPECT_TRUE(store.MovedAsidePath().empty()) << log.Text();
    // Which round survives depends on timing, so the value is not fixed: "b" and "c" only have to
    // agree with "a".
    const int n = store.GetInt("a");
    EXPECT_GT(n, 0);
    EXPECT_EQ(store.GetInt("b"), n);
    EXPECT_EQ(store.GetInt("c"), n);
    EXPECT_EQ(store.Count(), 3u);
}

}  // namespace
