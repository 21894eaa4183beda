#pragma once
// The key-value store for saved state: typed values (int, float, text) by key.
//
// Every store keeps all entries in memory, loaded when it opens, so reads never touch the
// disk; writes update that cache and go straight through to the backend. Outside a
// Transaction each write is committed on its own; inside one, all writes are committed
// together when the outermost Transaction ends. The store is used from the main thread only.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class KeyValueStore {
public:
    class Transaction;

    // Index order matches the type tags the SQLite backend writes: keep them stable.
    using Value = std::variant<int, float, std::string>;

    virtual ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // A missing key, or one stored with another type, gives the default. A type mismatch is
    // also logged as a warning naming the key: an unreadable saved value never stops the game.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    // True for a key holding a value of any type.
    bool HasKey(std::string_view key) const;

    // Setting a key replaces its value and its type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    void DeleteKey(std::string_view key);
    void DeleteAll();

    // The commit of the open transaction (outside one: the next write) waits until it is on the
    // disk itself, so not even a power cut takes it back. For the rare big steps (moving out);
    // other commits survive a crash of the game, but the last few may be lost to a power cut.
    virtual void MakeCommitDurable() {}

    bool InTransaction() const { return _transactionDepth > 0; }
    std::size_t Count() const { return _cache.size(); }
    // Every entry in key order, as the game holds them (an export of the whole save).
    const std::map<std::string, Value, std::less<>>& AllEntries() const { return _cache; }

protected:
    KeyValueStore() = default;

    using Entries = std::map<std::string, Value, std::less<>>;

    // Fills the cache from the backend while opening; writes nothing back.
    void LoadEntry(std::string key, Value value);
    void ClearLoadedEntries() { _cache.clear(); }

    // What the game holds, for a backend writing again what it failed to write before.
    const Value* CachedValue(std::string_view key) const { return Find(key); }
    const Entries& CachedEntries() const { return _cache; }

    // Backend hooks. They report failures in the log themselves: the cache stays as the game
    // wrote it, so the running game is never affected by a disk problem.
    virtual void WriteEntry(std::string_view key, const Value& value) = 0;
    virtual void EraseEntry(std::string_view key) = 0;
    virtual void EraseAllEntries() = 0;
    virtual void BeginBatch() = 0;
    virtual void CommitBatch() = 0;
    virtual void RollbackBatch() = 0;

private:
    // The value a key had before the first change inside the open transaction; nullopt if
    // it had none. Replayed backwards to undo a transaction or a nested part of one.
    struct UndoEntry {
        std::string key;
        std::optional<Value> previous;
    };

    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;
    void RecordUndo(const std::string& key, std::optional<Value> previous);

    // Called by Transaction.
    std::size_t BeginTransaction();
    void EndTransaction(std::size_t undoMark, bool commit);
    void UndoTo(std::size_t undoMark, bool replayToBackend);

    Entries _cache;
    int _transactionDepth = 0;
    std::vector<UndoEntry> _undo;
};

// Groups writes so they are committed together: Transaction t(store); ...writes...; and the
// writes are committed when t goes out of scope or on t.Commit(). A Transaction opened while
// another is open joins it: its writes are committed with the outer one. A Transaction left
// because of an exception undoes its own writes (in the cache and the backend), so a
// half-done save is never committed. Transactions end in the reverse order of their start,
// as nested scopes do.
class KeyValueStore::Transaction {
public:
    explicit Transaction(KeyValueStore& store);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Ends this transaction now; for the outermost one, commits its writes. Further calls do
    // nothing.
    void Commit();
    // Ends this transaction now and undoes its writes.
    void Rollback();

private:
    KeyValueStore* _store;
    std::size_t _undoMark;
    int _uncaughtExceptions;
    bool _open = true;
};

}  // namespace engine
