#include "engine/store/SqliteKeyValueStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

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
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found &&
           !error;
}

}  // namespace

void SqliteKeyValueStore::DatabaseCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteKeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path path) : _path(std::move(path)) {
    if (_path.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(_path.parent_path(), error);
        if (error)
            Log::Error("Cannot create the folder of the saved state " + Quoted(_path.parent_path().string()) + ": " +
                       error.message());
    }

    OpenResult result = TryOpen();
    if (result == OpenResult::Damaged) {
        Close();
        if (MoveAside()) result = TryOpen();
    }
    if (result != OpenResult::Ok) {
        Close();
        ClearLoadedEntries();
        Log::Error("Saved state is kept in memory for this run only: " + Quoted(_path.string()) +
                   " cannot be used");
    }
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    if (_inBatch) RollbackBatch();
    Close();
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
    return _db ? sqlite3_errmsg(_db.get()) : "cannot allocate a connection";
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
    if (openRc != SQLITE_OK) {
        Log::Error("Cannot open the saved state " + Quoted(_path.string()) + ": " + LastError());
        return openRc == SQLITE_NOMEM ? OpenResult::Unavailable : OpenResult::Damaged;
    }
    sqlite3_extended_result_codes(_db.get(), 1);
    sqlite3_busy_timeout(_db.get(), kBusyTimeoutMs);
    // Until the file has proved sound, closing must not delete its -wal file: that may hold
    // the last commits of a damaged save, which is kept for inspection.
    SetPersistentWal(true);

    auto failure = [this](std::string_view what) { return Failure(what); };

    // The file's own header and pages are read for the first time here.
    {
        Statement check = Prepare("PRAGMA quick_check");
        if (!check) return failure("cannot be read");
        const int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return failure("cannot be checked");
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
        if (!mode || sqlite3_step(mode.get()) != SQLITE_ROW) return failure("cannot switch to WAL mode");
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
        if (name == nullptr || std::string_view(name) != "wal")
            Log::Warning("The saved state " + Quoted(_path.string()) + " runs in journal mode " +
                         Quoted(name ? name : "?") + " instead of WAL");
    }
    if (sqlite3_exec(_db.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failure("rejects synchronous=NORMAL");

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
        return failure("cannot prepare its statements");

    if (!LoadEntries()) return failure("cannot be loaded");
    SetPersistentWal(false);
    return OpenResult::Ok;
}

void SqliteKeyValueStore::SetPersistentWal(bool persistent) {
    int flag = persistent ? 1 : 0;
    sqlite3_file_control(_db.get(), "main", SQLITE_FCNTL_PERSIST_WAL, &flag);
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::Failure(std::string_view what) {
    const int rc = sqlite3_errcode(_db.get()) & 0xff;
    Log::Error("The saved state " + Quoted(_path.string()) + " " + std::string(what) + ": " + LastError());
    // A file locked by another running copy of the game is not damaged: leave it alone.
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED || rc == SQLITE_NOMEM) return OpenResult::Unavailable;
    return OpenResult::Damaged;
}

// An empty file becomes ours; otherwise it must hold exactly our table at our version.
SqliteKeyValueStore::OpenResult SqliteKeyValueStore::CheckSchema() {
    auto wrong = [this](std::string_view why) {
        Log::Error("The saved state " + Quoted(_path.string()) + " has an unexpected layout: " + std::string(why));
        return OpenResult::Damaged;
    };
    auto failure = [this](std::string_view what) { return Failure(what); };

    int version = -1;
    {
        Statement query = Prepare("PRAGMA user_version");
        if (!query || sqlite3_step(query.get()) != SQLITE_ROW) return failure("cannot report its version");
        version = sqlite3_column_int(query.get(), 0);
    }
    std::vector<std::string> objects;
    {
        Statement query = Prepare("SELECT type || ' ' || name FROM sqlite_schema ORDER BY name");
        if (!query) return failure("cannot list its tables");
        int rc;
        while ((rc = sqlite3_step(query.get())) == SQLITE_ROW)
            objects.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0)));
        if (rc != SQLITE_DONE) return failure("cannot list its tables");
    }

    if (objects.empty() && version == 0) {
        const char* create =
            "CREATE TABLE key_values (key TEXT NOT NULL PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID;"
            "PRAGMA user_version = 1;";
        static_assert(kSchemaVersion == 1, "update the CREATE statement with the version");
        if (sqlite3_exec(_db.get(), create, nullptr, nullptr, nullptr) != SQLITE_OK)
            return failure("cannot create its table");
        return OpenResult::Ok;
    }
    if (version != kSchemaVersion) return wrong("schema version " + std::to_string(version));
    if (objects != std::vector<std::string>{"table key_values"}) {
        std::string list;
        for (const auto& object : objects) list += (list.empty() ? "" : ", ") + object;
        return wrong("objects " + list);
    }

    std::vector<std::string> columns;
    {
        Statement query = Prepare("SELECT name || ':' || pk FROM pragma_table_info('key_values') ORDER BY cid");
        if (!query) return failure("cannot list its columns");
        while (sqlite3_step(query.get()) == SQLITE_ROW)
            columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0)));
    }
    if (columns != std::vector<std::string>{"key:1", "type:0", "value:0"}) return wrong("columns of key_values");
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

bool SqliteKeyValueStore::MoveAside() {
    // Any open handle on the damaged file goes first.
    Close();
    if (!Exists(_path)) return false;  // nothing to move: a fresh file would fail the same way
    const std::string stamp = UtcStamp();
    std::filesystem::path target = WithSuffix(_path, ".corrupt-" + stamp);
    for (int n = 2; Exists(target) || Exists(WithSuffix(target, "-wal")); ++n)
        target = WithSuffix(_path, ".corrupt-" + stamp + "-" + std::to_string(n));

    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::filesystem::path from = WithSuffix(_path, suffix);
        if (!Exists(from)) continue;
        std::error_code error;
        std::filesystem::rename(from, WithSuffix(target, suffix), error);
        if (error) {
            Log::Error("Cannot move the damaged saved state " + Quoted(from.string()) + " aside: " + error.message());
            // Without the main file out of the way no fresh file can take its place.
            if (*suffix == '\0') return false;
        }
    }
    _movedAsidePath = target;
    Log::Error("The damaged saved state was moved to " + Quoted(target.string()) + "; starting with fresh state");
    return true;
}

void SqliteKeyValueStore::ReportWriteFailure(std::string_view what) {
    Log::Error("Cannot save " + std::string(what) + " to " + Quoted(_path.string()) + ": " + LastError());
    if (_inBatch) _batchFailed = true;
}

void SqliteKeyValueStore::WriteEntry(std::string_view key, const Value& value) {
    if (!_db || _batchFailed) return;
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
    if (!Run(statement)) ReportWriteFailure("key " + Quoted(key));
}

void SqliteKeyValueStore::EraseEntry(std::string_view key) {
    if (!_db || _batchFailed) return;
    sqlite3_bind_text(_delete.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (!Run(_delete.get())) ReportWriteFailure("the deletion of key " + Quoted(key));
}

void SqliteKeyValueStore::EraseAllEntries() {
    if (!_db || _batchFailed) return;
    if (!Run(_deleteAll.get())) ReportWriteFailure("the deletion of all keys");
}

void SqliteKeyValueStore::BeginBatch() {
    _inBatch = true;
    _batchFailed = false;
    if (!_db) return;
    if (!Run(_begin.get())) ReportWriteFailure("a transaction (cannot begin it)");
}

void SqliteKeyValueStore::CommitBatch() {
    if (!_db) {
        _inBatch = false;
        return;
    }
    if (_batchFailed) {
        Log::Error("A saved-state transaction on " + Quoted(_path.string()) +
                   " failed and was not saved; the file keeps its previous state");
        RollbackBatch();
        return;
    }
    if (!Run(_commit.get())) {
        Log::Error("Cannot commit a saved-state transaction to " + Quoted(_path.string()) + ": " + LastError() +
                   "; the file keeps its previous state");
        RollbackBatch();
        return;
    }
    _inBatch = false;
}

void SqliteKeyValueStore::RollbackBatch() {
    // SQLite may already have rolled back on its own after a failed write.
    if (_db && !sqlite3_get_autocommit(_db.get())) Run(_rollback.get());
    _inBatch = false;
    _batchFailed = false;
}

}  // namespace engine
