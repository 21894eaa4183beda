#pragma once
// The saved key-value store: one SQLite file in WAL mode with synchronous=NORMAL, so a
// process killed at any moment keeps every committed transaction and commits stay cheap.
//
// A file that cannot be opened or is damaged (not a database, failing its quick check, or
// holding other tables than ours) is reported in the log and moved aside next to itself as
// "<name>.corrupt-<UTC time>" together with its -wal and -shm files, kept for inspection,
// and the store starts empty. If even a fresh file cannot be used, the store keeps values in
// memory for this run and logs an error; it never throws and never stops the game.
//
// The store assumes it is the file's only writer: its cache is read once, at open.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteKeyValueStore final : public KeyValueStore {
public:
    explicit SqliteKeyValueStore(std::filesystem::path path);
    ~SqliteKeyValueStore() override;

    const std::filesystem::path& Path() const { return _path; }
    // False when no usable file could be opened: values then last for this run only.
    bool IsPersistent() const { return _db != nullptr; }
    // Where a damaged file was moved at open; empty if none was.
    const std::filesystem::path& MovedAsidePath() const { return _movedAsidePath; }

protected:
    void WriteEntry(std::string_view key, const Value& value) override;
    void EraseEntry(std::string_view key) override;
    void EraseAllEntries() override;
    void BeginBatch() override;
    void CommitBatch() override;
    void RollbackBatch() override;

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    enum class OpenResult { Ok, Damaged, Unavailable };

    OpenResult TryOpen();
    OpenResult CheckSchema();
    OpenResult Failure(std::string_view what);
    void SetPersistentWal(bool persistent);
    bool LoadEntries();
    Statement Prepare(const char* sql);
    bool Run(sqlite3_stmt* statement);
    bool MoveAside();
    void Close();
    void ReportWriteFailure(std::string_view what);
    std::string LastError() const;

    std::filesystem::path _path;
    std::filesystem::path _movedAsidePath;
    std::unique_ptr<sqlite3, DatabaseCloser> _db;
    Statement _upsert;
    Statement _delete;
    Statement _deleteAll;
    Statement _begin;
    Statement _commit;
    Statement _rollback;
    bool _inBatch = false;
    // A write of the open batch failed: the batch is rolled back whole at its end, and its
    // later writes are skipped so none of them is committed on its own.
    bool _batchFailed = false;
};

}  // namespace engine
