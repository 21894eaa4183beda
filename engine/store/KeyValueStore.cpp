/*
 * Answers reads from an in-memory cache and passes each write on to the backend after changing the
 * cache. Transactions nest by depth: only the outermost opens and ends a backend batch, while
 * inner ones are just marks in a shared undo log of previous values. That log lets an inner part,
 * or the whole, be taken back. Marks are positions in the log, so transactions must end in the
 * reverse order of their start.
 */
#include "engine/store/KeyValueStore.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/store/CommitWatch.h"

namespace engine {
namespace {

const char* TypeName(const KeyValueStore::Value& value) {
    switch (value.index()) {
        case 0: return "int";
        case 1: return "float";
        case 2: return "text";
    }
    return "unknown";
}

void WarnWrongType(std::string_view key, const KeyValueStore::Value& stored, const char* wanted) {
    std::string line = "Saved key \"";
    line.append(key);
    line.append("\" is stored as ");
    line.append(TypeName(stored));
    line.append(" but read as ");
    line.append(wanted);
    line.append("; using the default");
    Log::Warning(line);
}

}  // namespace

KeyValueStore::~KeyValueStore() = default;

// The pointer leads into the cache, so it is good only until that entry is changed or removed.
const KeyValueStore::Value* KeyValueStore::Find(std::string_view key) const {
    auto it = _cache.find(key);
    return it == _cache.end() ? nullptr : &it->second;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = Find(key);
    if (value == nullptr) return defaultValue;
    if (const int* v = std::get_if<int>(value)) return *v;
    WarnWrongType(key, *value, "int");
    return defaultValue;
}

// Types are not converted: a key holding the int 5 gives the default here, with a warning.
float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    if (value == nullptr) return defaultValue;
    if (const float* v = std::get_if<float>(value)) return *v;
    WarnWrongType(key, *value, "float");
    return defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    if (value == nullptr) return std::string(defaultValue);
    if (const std::string* v = std::get_if<std::string>(value)) return *v;
    WarnWrongType(key, *value, "text");
    return std::string(defaultValue);
}

bool KeyValueStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void KeyValueStore::SetInt(std::string_view key, int value) { Set(key, Value(std::in_place_type<int>, value)); }

void KeyValueStore::SetFloat(std::string_view key, float value) { Set(key, Value(std::in_place_type<float>, value)); }

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    Set(key, Value(std::in_place_type<std::string>, value));
}

void KeyValueStore::Set(std::string_view key, Value value) {
    auto it = _cache.find(key);
    if (it == _cache.end()) {
        it = _cache.emplace(std::string(key), std::move(value)).first;
        // An empty previous value records that the key did not exist, so undoing this write erases
        // it.
        RecordUndo(it->first, std::nullopt);
    } else {
        // The old value is moved out before being overwritten; outside a transaction RecordUndo
        // simply drops it.
        RecordUndo(it->first, std::move(it->second));
        it->second = std::move(value);
    }
    // Outside a transaction the write is a commit of its own.
    const bool commits = _transactionDepth == 0;
    // The cache already holds the new value here, so the watch sees the state this commit will
    // leave.
    if (commits) CommitWatch::BeforeCommit(_cache);
    WriteEntry(it->first, it->second);
    if (commits) CommitWatch::AfterCommit();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = _cache.find(key);
    // Deleting an absent key touches nothing and does not count as a commit.
    if (it == _cache.end()) return;
    RecordUndo(it->first, std::move(it->second));
    _cache.erase(it);
    const bool commits = _transactionDepth == 0;
    if (commits) CommitWatch::BeforeCommit(_cache);
    EraseEntry(key);
    if (commits) CommitWatch::AfterCommit();
}

void KeyValueStore::DeleteAll() {
    // The values are moved into the undo log, leaving husks that the clear below removes at once.
    // Unlike DeleteKey, this goes to the backend even when there was nothing to delete.
    for (auto& [key, value] : _cache) RecordUndo(key, std::move(value));
    _cache.clear();
    const bool commits = _transactionDepth == 0;
    if (commits) CommitWatch::BeforeCommit(_cache);
    EraseAllEntries();
    if (commits) CommitWatch::AfterCommit();
}

// Fills the cache alone: no undo record, no backend write, no commit counted. An entry already
// cached under the key is replaced.
void KeyValueStore::LoadEntry(std::string key, Value value) {
    _cache.insert_or_assign(std::move(key), std::move(value));
}

void KeyValueStore::RecordUndo(const std::string& key, std::optional<Value> previous) {
    if (_transactionDepth > 0) _undo.push_back({key, std::move(previous)});
}

// Returns the log's length before this transaction's first write, which is the point UndoTo goes
// back to. For the outermost it is 0, as the log is empty between transactions.
std::size_t KeyValueStore::BeginTransaction() {
    if (_transactionDepth++ == 0) BeginBatch();
    return _undo.size();
}

void KeyValueStore::EndTransaction(std::size_t undoMark, bool commit) {
    const bool outermost = --_transactionDepth == 0;
    if (outermost) {
        if (commit) {
            CommitWatch::BeforeCommit(_cache);
            CommitBatch();
            CommitWatch::AfterCommit();
        } else {
            RollbackBatch();
            // The batch rollback deals with the backend, so only the cache has to be put back.
            UndoTo(undoMark, /*replayToBackend=*/false);
        }
        // Cleared only by the outermost: an inner commit leaves its records, so that an outer
        // rollback can still undo its writes.
        _undo.clear();
    } else if (!commit) {
        // The outer transaction goes on: undo this part in the backend too, inside it.
        UndoTo(undoMark, /*replayToBackend=*/true);
    }
}

// Goes newest first, so a key written several times ends at its oldest value: 1 set to 2 and then
// 3 goes back to 2, then 1. Writing to the cache and backend directly, not through Set, keeps the
// undoing itself out of the log.
void KeyValueStore::UndoTo(std::size_t undoMark, bool replayToBackend) {
    while (_undo.size() > undoMark) {
        UndoEntry entry = std::move(_undo.back());
        _undo.pop_back();
        if (entry.previous) {
            auto it = _cache.insert_or_assign(std::move(entry.key), std::move(*entry.previous)).first;
            if (replayToBackend) WriteEntry(it->first, it->second);
        } else {
            _cache.erase(entry.key);
            if (replayToBackend) EraseEntry(entry.key);
        }
    }
}

// The exception count is taken at the start so that a transaction opened while another exception
// is already unwinding the stack does not mistake that one for its own failure.
KeyValueStore::Transaction::Transaction(KeyValueStore& store)
    : _store(&store), _undoMark(store.BeginTransaction()), _uncaughtExceptions(std::uncaught_exceptions()) {}

KeyValueStore::Transaction::~Transaction() {
    if (!_open) return;
    // Left by an exception thrown after we began: the writes may be half a save.
    if (std::uncaught_exceptions() > _uncaughtExceptions) {
        Log::Warning("Saved-state transaction left by an exception; its writes are undone");
        Rollback();
    } else {
        // Leaving the scope normally commits, so giving up without an exception takes an explicit
        // Rollback.
        Commit();
    }
}

void KeyValueStore::Transaction::Commit() {
    if (!_open) return;
    // Closed before ending, so the destructor cannot lower the depth a second time even if
    // EndTransaction throws.
    _open = false;
    _store->EndTransaction(_undoMark, /*commit=*/true);
}

void KeyValueStore::Transaction::Rollback() {
    if (!_open) return;
    _open = false;
    _store->EndTransaction(_undoMark, /*commit=*/false);
}

}  // namespace engine
