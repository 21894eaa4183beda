#pragma once
// The saved key-value store: one SQLite file in WAL mode with synchronous=NORMAL, so a
// process killed at any moment keeps every committed transaction and commits stay cheap.
//
// Opening never replaces a save that may still be good. Only a file SQLite itself reports as
// damaged (not a database, corrupt pages, a failing quick check) is moved aside next to itself
// as "<name>.corrupt-<UTC time>" together with its -wal and -shm files, kept for inspection,
// and the store starts empty. Every other reason a file cannot be used (it is in use by another
// running copy, a folder, unreadable, read-only, the disk is full, it was written by a newer
// version or by another program) throws StoreUnavailableError and leaves the file as it was.
//
// One writer at a time: the store holds an advisory lock on "<name>.lock" beside the file for
// its whole life, so a second copy of the game on the same save is refused at open instead of
// overwriting the first one's progress. The system drops the lock when the process ends, however
// it ends.
//
// A write that fails during play (a full disk) does not stop the game: the cache keeps what the
// game wrote, the failure is logged once, and the keys that did not reach the file are written
// again with the next transaction that succeeds, so the file catches up when space returns.
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreUnavailableError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteKeyValueStore final : public KeyValueStore {
public:
    // Called with each connection the store opens, before the store first uses it; tests
    // simulate disk faults through it (e.g. PRAGMA max_page_count for a full disk).
    using ConnectionHook = std::function<void(sqlite3*)>;

    // Opens or creates the file (and its folder); throws StoreUnavailableError when the file
    // cannot be used.
    explicit SqliteKeyValueStore(std::filesystem::path path, ConnectionHook onConnect = {});
    ~SqliteKeyValueStore() override;

    const std::filesystem::path& Path() const { return _path; }
    // Where a damaged file was moved at open; empty if none was.
    const std::filesystem::path& MovedAsidePath() const { return _movedAsidePath; }
    // True while some value the game holds has not reached the file (its last save failed).
    bool HasUnsavedChanges() const { return _unsavedAll || !_unsaved.empty(); }

    // The commit is followed by a checkpoint, which syncs the write-ahead log and the file.
    void MakeCommitDurable() override;

    // Puts `replacement` (a sound copy of a save, e.g. a backup) in the place of the file and
    // opens it, keeping the lock. With `keepCurrent` the current file is set aside as a damaged
    // one is (MovedAsidePath() names it then); without, it is replaced (the fresh file made after
    // a damaged one was set aside). Outside a transaction only. Throws StoreUnavailableError when
    // the copy cannot be moved in or does not open; the store is then closed.
    void ReplaceFile(const std::filesystem::path& replacement, bool keepCurrent);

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

    // An advisory lock on a file, released when closed.
    class FileLock {
    public:
        FileLock() = default;
        ~FileLock();
        FileLock(const FileLock&) = delete;
        FileLock& operator=(const FileLock&) = delete;
        int fd = -1;
    };

    enum class OpenResult { Ok, Damaged };

    void CheckName() const;
    void CheckPlace();
    void Lock();
    OpenResult TryOpen();
    OpenResult CheckSchema();
    OpenResult Failure(std::string_view what);
    void SetGuarded(bool guarded);
    bool LoadEntries();
    Statement Prepare(const char* sql);
    bool Run(sqlite3_stmt* statement);
    bool Upsert(std::string_view key, const Value& value);
    bool Erase(std::string_view key);
    void WriteUnsaved();
    void BatchFailed();
    void RollbackFile();
    // Logs the move and `then`, what happens next.
    void MoveAside(std::string_view then);
    void Close();
    std::string LastError() const;

    std::filesystem::path _path;
    ConnectionHook _onConnect;
    std::filesystem::path _movedAsidePath;
    FileLock _lock;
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
    // What the open batch changes, to be written again if it does not reach the file.
    std::vector<std::string> _batchKeys;
    bool _batchErasedAll = false;
    // Keys whose latest value (or deletion) has not reached the file; with _unsavedAll, the
    // whole file is behind (a failed DeleteAll) and is rewritten from the cache.
    std::set<std::string, std::less<>> _unsaved;
    bool _unsavedAll = false;
    // Saving fails since the last success: logged once, at the start of the episode.
    bool _saveFailing = false;
    // The open batch (or the next one) commits with synchronous=FULL.
    bool _durableCommit = false;
};

}  // namespace engine
