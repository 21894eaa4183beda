#include "engine/store/SqliteKeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Bumped when the table changes shape; a file with another version is not ours to read.
constexpr int kSchemaVersion = 1;

// Type tags stored next to each value; they are the indices of KeyValueStore::Value.
constexpr int kIntTag = 0;
constexpr int kFloatTag = 1;
constexpr int kTextTag = 2;

constexpr int kBusyTimeoutMs = 2000;

constexpr std::string_view kStartAgain = "then start the game again.";

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    out.append(text);
    out.push_back('"');
    return out;
}

// The check lists every damaged page on its own line: keep the log entry to one short line.
std::string OneLine(std::string_view text) {
    constexpr std::size_t kMaxLength = 200;
    std::string out;
    for (char c : text.substr(0, kMaxLength)) out += (c == '\n') ? std::string("; ") : std::string(1, c);
    if (text.size() > kMaxLength) out += "...";
    return out;
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path out = path;
    out += std::string(suffix);
    return out;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found && !error;
}

std::string Advice(std::string_view what) { return std::string(what) + ", " + std::string(kStartAgain); }

}  // namespace

void SqliteKeyValueStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteKeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteKeyValueStore::FileLock::~FileLock() {
    if (fd >= 0) close(fd);
}

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path path, ConnectionHook onConnect)
    : _path(std::move(path)), _onConnect(std::move(onConnect)) {
    CheckName();
    CheckPlace();
    Lock();
    if (TryOpen() == OpenResult::Damaged) {
        MoveAside("starting with fresh state");
        if (TryOpen() == OpenResult::Damaged)
            throw StoreUnavailableError(_path, "is damaged, and so is the new file made in its place",
                                        Advice("Check the disk"));
    }
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    if (_inBatch) RollbackBatch();
    // A last try for what a failing save left behind: the disk may have room again.
    if (HasUnsavedChanges()) {
        BeginBatch();
        CommitBatch();
        if (HasUnsavedChanges())
            Log::Error("The last changes to the saved state could not be written to " + Quoted(_path.string()) +
                       " and are lost");
    }
    Close();
}

// Names SQLite takes for something other than a file would keep the game in memory only.
void SqliteKeyValueStore::CheckName() const {
    const std::string name = _path.string();
    if (name.empty())
        throw StoreUnavailableError(_path, "has no file name",
                                    "Name a file to keep the game in: with no name, nothing would be saved.");
    if (name == ":memory:")
        throw StoreUnavailableError(_path, "is not a file: SQLite keeps that name in memory and saves nothing",
                                    "Name a file (\"./:memory:\" for a file of that name).");
    if (name.starts_with("file:"))
        throw StoreUnavailableError(_path,
                                    "is not a file name: SQLite reads names starting with \"file:\" as URIs, "
                                    "which may keep the game in memory and save nothing",
                                    "Name a file (\"./" + name + "\" for a file of that name).");
}

// The folder is made for a fresh save; anything but a regular file in the save's place is
// refused before the lock file is made beside it.
void SqliteKeyValueStore::CheckPlace() {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(_path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        if (_path.has_parent_path()) {
            error.clear();
            std::filesystem::create_directories(_path.parent_path(), error);
            if (error)
                throw StoreUnavailableError(_path,
                                            "cannot be created: its folder " + Quoted(_path.parent_path().string()) +
                                                " cannot be made (" + error.message() + ")",
                                            Advice("Choose a file in a folder you may write to"));
        }
        return;
    }
    if (error)
        throw StoreUnavailableError(_path, "cannot be reached (" + error.message() + ")",
                                    Advice("Check that you may open its folder"));
    if (status.type() == std::filesystem::file_type::directory)
        throw StoreUnavailableError(_path, "is a folder, not a file", Advice("Choose a file instead"));
    if (status.type() != std::filesystem::file_type::regular)
        throw StoreUnavailableError(_path, "is not a regular file", Advice("Choose a plain file instead"));
}

void SqliteKeyValueStore::Lock() {
    // Beside the file itself, so every name that leads to the save shares one lock.
    std::error_code error;
    std::filesystem::path real = std::filesystem::weakly_canonical(_path, error);
    if (error || real.empty()) real = _path;
    const std::filesystem::path lockPath = WithSuffix(real, ".lock");

    _lock.fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_lock.fd < 0)
        throw StoreUnavailableError(_path,
                                    "cannot be locked: its lock file " + Quoted(lockPath.string()) +
                                        " cannot be opened (" + std::strerror(errno) + ")",
                                    Advice("Check that you may write in its folder"));
    int rc;
    do rc = flock(_lock.fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) return;
    if (errno == EWOULDBLOCK)
        throw StoreUnavailableError(_path, "is in use by another running copy of the game",
                                    Advice("Close the other copy"));
    throw StoreUnavailableError(_path, "cannot be locked (" + std::string(std::strerror(errno)) + ")",
                                Advice("Check the disk"));
}

void SqliteKeyValueStore::Close() {
    _upsert.reset();
    _delete.reset();
    _deleteAll.reset();
    _begin.reset();
    _commit.reset();
    _rollback.reset();
    _db.reset();
    _inBatch = false;
    _batchFailed = false;
}

std::string SqliteKeyValueStore::LastError() const {
    if (!_db) return "cannot allocate a connection";
    std::string text = sqlite3_errmsg(_db.get());
    // The system's reason, where SQLite's own words are vague ("unable to open database file").
    const int rc = sqlite3_errcode(_db.get()) & 0xff;
    const int system = sqlite3_system_errno(_db.get());
    if ((rc == SQLITE_CANTOPEN || rc == SQLITE_IOERR) && system != 0) text += std::string(": ") + std::strerror(system);
    return text;
}

SqliteKeyValueStore::Statement SqliteKeyValueStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

// Steps a statement that returns no rows, then readies it for the next use.
bool SqliteKeyValueStore::Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE;
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::TryOpen() {
    Close();
    ClearLoadedEntries();

    sqlite3* raw = nullptr;
    const int openRc = sqlite3_open_v2(_path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    _db.reset(raw);
    if (openRc != SQLITE_OK) return Failure("opening it");
    sqlite3_extended_result_codes(_db.get(), 1);
    sqlite3_busy_timeout(_db.get(), kBusyTimeoutMs);
    // Until the file has proved to be ours and sound, closing must not change it: a damaged
    // or refused save is kept as it was, its -wal file included.
    SetGuarded(true);
    if (_onConnect) _onConnect(_db.get());

    if (sqlite3_db_readonly(_db.get(), "main") == 1)
        throw StoreUnavailableError(_path, "can be read but not written",
                                    Advice("Check that the file and its folder may be written by you"));

    // The file's own header and pages are read for the first time here.
    {
        Statement check = Prepare("PRAGMA quick_check");
        if (!check) return Failure("reading it");
        const int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return Failure("checking it");
        const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (first == nullptr || std::string_view(first) != "ok") {
            Log::Error("The saved state " + Quoted(_path.string()) +
                       " fails its integrity check: " + OneLine(first ? first : "no result"));
            return OpenResult::Damaged;
        }
    }

    if (const OpenResult schema = CheckSchema(); schema != OpenResult::Ok) return schema;

    {
        Statement mode = Prepare("PRAGMA journal_mode=WAL");
        if (!mode || sqlite3_step(mode.get()) != SQLITE_ROW) return Failure("switching it to WAL mode");
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
        if (name == nullptr || std::string_view(name) != "wal")
            Log::Warning("The saved state " + Quoted(_path.string()) + " runs in journal mode " +
                         Quoted(name ? name : "?") + " instead of WAL");
    }
    if (sqlite3_exec(_db.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Failure("setting synchronous=NORMAL");

    _upsert = Prepare(
        "INSERT INTO key_values(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    _delete = Prepare("DELETE FROM key_values WHERE key = ?1");
    _deleteAll = Prepare("DELETE FROM key_values");
    // IMMEDIATE takes the write lock up front, so a busy file fails at the start of a save
    // rather than in its middle.
    _begin = Prepare("BEGIN IMMEDIATE");
    _commit = Prepare("COMMIT");
    _rollback = Prepare("ROLLBACK");
    if (!_upsert || !_delete || !_deleteAll || !_begin || !_commit || !_rollback)
        return Failure("preparing its statements");

    if (!LoadEntries()) return Failure("loading it");
    SetGuarded(false);
    return OpenResult::Ok;
}

void SqliteKeyValueStore::SetGuarded(bool guarded) {
    int flag = guarded ? 1 : 0;
    sqlite3_file_control(_db.get(), "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
    sqlite3_db_config(_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, flag, nullptr);
}

// Damage SQLite itself reports sets the file aside; anything else refuses to start, naming
// the cause and what the player can do.
SqliteKeyValueStore::OpenResult SqliteKeyValueStore::Failure(std::string_view what) {
    const std::string detail = std::string(what) + ": " + LastError();
    const int rc = _db ? sqlite3_errcode(_db.get()) & 0xff : SQLITE_NOMEM;
    switch (rc) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            Log::Error("The saved state " + Quoted(_path.string()) + " is damaged (" + detail + ")");
            return OpenResult::Damaged;
        case SQLITE_FULL:
            throw StoreUnavailableError(_path, "cannot be written because the disk is full (" + detail + ")",
                                        Advice("Free some disk space"));
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            throw StoreUnavailableError(_path, "is in use by another program (" + detail + ")",
                                        Advice("Close the program that has it open"));
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
            throw StoreUnavailableError(_path, "cannot be opened for reading and writing (" + detail + ")",
                                        Advice("Check that the file and its folder may be read and written by you"));
        case SQLITE_NOMEM:
            throw StoreUnavailableError(_path, "cannot be opened: out of memory (" + detail + ")",
                                        Advice("Close other programs"));
        case SQLITE_IOERR:
            throw StoreUnavailableError(_path, "cannot be read or written (" + detail + ")", Advice("Check the disk"));
        default: throw StoreUnavailableError(_path, "cannot be opened (" + detail + ")", Advice("Check the file"));
    }
}

// An empty file becomes ours; otherwise it must hold exactly our table at our version. A file
// of another shape may be a newer game's save or another program's database: neither is ours to
// replace.
SqliteKeyValueStore::OpenResult SqliteKeyValueStore::CheckSchema() {
    int version = -1;
    {
        Statement query = Prepare("PRAGMA user_version");
        if (!query || sqlite3_step(query.get()) != SQLITE_ROW) return Failure("reading its version");
        version = sqlite3_column_int(query.get(), 0);
    }
    std::vector<std::string> objects;
    {
        Statement query = Prepare("SELECT type || ' ' || name FROM sqlite_schema ORDER BY name");
        if (!query) return Failure("listing its tables");
        int rc;
        while ((rc = sqlite3_step(query.get())) == SQLITE_ROW)
            objects.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0)));
        if (rc != SQLITE_DONE) return Failure("listing its tables");
    }

    if (objects.empty() && version == 0) {
        const char* create =
            "CREATE TABLE key_values (key TEXT NOT NULL PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID;"
            "PRAGMA user_version = 1;";
        static_assert(kSchemaVersion == 1, "update the CREATE statement with the version");
        if (sqlite3_exec(_db.get(), create, nullptr, nullptr, nullptr) != SQLITE_OK)
            return Failure("creating its table");
        return OpenResult::Ok;
    }

    std::string list;
    for (const auto& object : objects) list += (list.empty() ? "" : ", ") + object;
    const std::string versionText = std::to_string(version);
    const std::string ours = std::to_string(kSchemaVersion);
    if (version > kSchemaVersion)
        throw StoreUnavailableError(_path,
                                    "was written by a newer version of the game (save version " + versionText +
                                        "; this version reads " + ours + ")",
                                    "Update the game to go on with this save, or choose another file.");
    const bool hasOurTable = std::find(objects.begin(), objects.end(), "table key_values") != objects.end();
    if (version == kSchemaVersion && hasOurTable && objects.size() > 1)
        throw StoreUnavailableError(
            _path,
            "holds tables this version of the game does not know (" + list + "); it may come from a newer version",
            "Update the game to go on with this save, or choose another file.");
    auto notOurs = [&](std::string_view why) -> OpenResult {
        throw StoreUnavailableError(_path, "is not a save this game can read (" + std::string(why) + ")",
                                    "Choose another file, or move this one away to start a new game.");
    };
    if (version != kSchemaVersion || !hasOurTable)
        return notOurs("version " + versionText + ", holding " + (list.empty() ? "nothing" : list));

    std::vector<std::string> columns;
    {
        Statement query = Prepare("SELECT name || ':' || pk FROM pragma_table_info('key_values') ORDER BY cid");
        if (!query) return Failure("listing its columns");
        while (sqlite3_step(query.get()) == SQLITE_ROW)
            columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0)));
    }
    if (columns != std::vector<std::string>{"key:1", "type:0", "value:0"})
        return notOurs("other columns in key_values");
    return OpenResult::Ok;
}

bool SqliteKeyValueStore::LoadEntries() {
    Statement query = Prepare("SELECT key, type, value FROM key_values");
    if (!query) return false;
    sqlite3_stmt* row = query.get();
    int rc;
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        const int tag = sqlite3_column_int(row, 1);
        const int storage = sqlite3_column_type(row, 2);
        if (tag == kIntTag && storage == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
                LoadEntry(std::move(key), Value(std::in_place_type<int>, static_cast<int>(value)));
                continue;
            }
        } else if (tag == kFloatTag && (storage == SQLITE_FLOAT || storage == SQLITE_NULL)) {
            // SQLite stores a NaN as NULL.
            const float value = storage == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                       : static_cast<float>(sqlite3_column_double(row, 2));
            LoadEntry(std::move(key), Value(std::in_place_type<float>, value));
            continue;
        } else if (tag == kTextTag && storage == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            LoadEntry(std::move(key), Value(std::in_place_type<std::string>, text ? text : "",
                                            static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
            continue;
        }
        // One bad entry must not cost the rest of the save: skip it and carry on.
        Log::Warning("Saved key " + Quoted(key) + " in " + Quoted(_path.string()) +
                     " has an unreadable value and is treated as missing");
    }
    return rc == SQLITE_DONE;
}

void SqliteKeyValueStore::MoveAside(std::string_view then) {
    // Any open handle on the damaged file goes first.
    Close();
    const std::string stamp = UtcStamp();
    std::filesystem::path target = WithSuffix(_path, ".corrupt-" + stamp);
    for (int n = 2; Exists(target) || Exists(WithSuffix(target, "-wal")); ++n)
        target = WithSuffix(_path, ".corrupt-" + stamp + "-" + std::to_string(n));

    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::filesystem::path from = WithSuffix(_path, suffix);
        if (!Exists(from)) continue;
        std::error_code error;
        std::filesystem::rename(from, WithSuffix(target, suffix), error);
        if (!error) continue;
        // Without the main file out of the way no fresh file can take its place.
        if (*suffix == '\0')
            throw StoreUnavailableError(_path, "is damaged and cannot be moved aside (" + error.message() + ")",
                                        Advice("Move it away yourself to start a new game"));
        Log::Error("Cannot move the damaged saved state " + Quoted(from.string()) + " aside: " + error.message());
    }
    _movedAsidePath = target;
    Log::Error("The damaged saved state was moved to " + Quoted(target.string()) + "; " + std::string(then));
}

void SqliteKeyValueStore::ReplaceFile(const std::filesystem::path& replacement, bool keepCurrent) {
    if (_inBatch) throw std::logic_error("SqliteKeyValueStore::ReplaceFile inside a transaction");
    if (keepCurrent) {
        MoveAside("a backup takes its place");
    } else {
        Close();
        // A log left beside the file replaced would be read into the copy as if it were its own.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            std::error_code ignored;
            std::filesystem::remove(WithSuffix(_path, suffix), ignored);
        }
    }
    std::error_code error;
    std::filesystem::rename(replacement, _path, error);
    if (error)
        throw StoreUnavailableError(
            _path, "cannot be replaced by its backup " + Quoted(replacement.string()) + " (" + error.message() + ")",
            Advice("Check the disk"));
    _unsaved.clear();
    _unsavedAll = false;
    if (TryOpen() == OpenResult::Damaged) {
        Close();
        throw StoreUnavailableError(_path, "was replaced by a backup that does not open", Advice("Check the disk"));
    }
}

void SqliteKeyValueStore::MakeCommitDurable() { _durableCommit = true; }

bool SqliteKeyValueStore::Upsert(std::string_view key, const Value& value) {
    sqlite3_stmt* statement = _upsert.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(statement, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(statement, 3, *f);
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    return Run(statement);
}

bool SqliteKeyValueStore::Erase(std::string_view key) {
    sqlite3_bind_text(_delete.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return Run(_delete.get());
}

// A write outside a transaction is a batch of its own, so it carries what earlier failed
// saves left behind.
void SqliteKeyValueStore::WriteEntry(std::string_view key, const Value& value) {
    const bool own = !_inBatch;
    if (own) BeginBatch();
    _batchKeys.emplace_back(key);
    if (!_batchFailed && !Upsert(key, value)) BatchFailed();
    if (own) CommitBatch();
}

void SqliteKeyValueStore::EraseEntry(std::string_view key) {
    const bool own = !_inBatch;
    if (own) BeginBatch();
    _batchKeys.emplace_back(key);
    if (!_batchFailed && !Erase(key)) BatchFailed();
    if (own) CommitBatch();
}

void SqliteKeyValueStore::EraseAllEntries() {
    const bool own = !_inBatch;
    if (own) BeginBatch();
    _batchErasedAll = true;
    if (!_batchFailed && !Run(_deleteAll.get())) BatchFailed();
    if (own) CommitBatch();
}

void SqliteKeyValueStore::BeginBatch() {
    _inBatch = true;
    _batchFailed = false;
    _batchKeys.clear();
    _batchErasedAll = false;
    if (!Run(_begin.get())) {
        BatchFailed();
        return;
    }
    WriteUnsaved();
}

// Written at the start of a batch, from the cache as it stands before the batch's own writes:
// the game's last committed state, so the batch still commits a state the game went through.
void SqliteKeyValueStore::WriteUnsaved() {
    if (_unsavedAll) {
        if (!Run(_deleteAll.get())) return BatchFailed();
        for (const auto& [key, value] : CachedEntries())
            if (!Upsert(key, value)) return BatchFailed();
        return;
    }
    for (const std::string& key : _unsaved) {
        const Value* value = CachedValue(key);
        if (!(value ? Upsert(key, *value) : Erase(key))) return BatchFailed();
    }
}

void SqliteKeyValueStore::CommitBatch() {
    const bool durable = std::exchange(_durableCommit, false);
    if (!_batchFailed && !Run(_commit.get())) BatchFailed();
    // With synchronous=NORMAL a commit reaches the disk at the next checkpoint, which syncs the
    // log first and the file after: so one now. (The setting itself cannot change inside the
    // transaction this commit closes.) A checkpoint that fails leaves an ordinary commit, still
    // safe from a kill.
    if (durable && !_batchFailed &&
        sqlite3_wal_checkpoint_v2(_db.get(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK)
        Log::Warning("The saved state " + Quoted(_path.string()) + " could not be synced to the disk: " + LastError());
    if (_batchFailed) {
        RollbackFile();
        // The game keeps these values: they go with the next batch that reaches the file.
        if (_batchErasedAll) {
            _unsavedAll = true;
            _unsaved.clear();
        } else if (!_unsavedAll) {
            _unsaved.insert(_batchKeys.begin(), _batchKeys.end());
        }
    } else {
        _unsaved.clear();
        _unsavedAll = false;
        if (_saveFailing) {
            _saveFailing = false;
            Log::Info("The game is saved to " + Quoted(_path.string()) + " again; the changes that waited are in it");
        }
    }
    _batchKeys.clear();
    _inBatch = false;
    _batchFailed = false;
}

void SqliteKeyValueStore::RollbackBatch() {
    _durableCommit = false;
    // The game undoes the batch's writes in its cache too: nothing of it is left unsaved.
    RollbackFile();
    _batchKeys.clear();
    _inBatch = false;
    _batchFailed = false;
}

void SqliteKeyValueStore::RollbackFile() {
    // SQLite may already have rolled back on its own after a failed write.
    if (!sqlite3_get_autocommit(_db.get())) Run(_rollback.get());
}

// Logged once per run of failures: a full disk fails every save until space returns.
void SqliteKeyValueStore::BatchFailed() {
    _batchFailed = true;
    if (_saveFailing) return;
    _saveFailing = true;
    Log::Error("Cannot save the game to " + Quoted(_path.string()) + ": " + LastError() +
               ". The game goes on and its progress is saved as soon as the file can be written again");
}

}  // namespace engine
