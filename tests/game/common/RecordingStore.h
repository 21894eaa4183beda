#pragma once
// A saved game in memory that keeps what has been committed apart from what the game holds,
// with a copy of the committed entries at every commit: each copy is what a kill right after
// that commit would leave behind for the next start.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/store/KeyValueStore.h"

namespace game_test {

class RecordingStore final : public engine::KeyValueStore {
public:
    using Entries = std::map<std::string, Value, std::less<>>;

    RecordingStore() = default;
    // A store that opens with `entries` saved, as after a restart.
    explicit RecordingStore(const Entries& entries) : _committed(entries) {
        for (const auto& [key, value] : entries) LoadEntry(key, value);
    }

    const Entries& committed() const { return _committed; }
    // The committed entries after each commit, oldest first.
    const std::vector<Entries>& commits() const { return _commits; }
    std::size_t commitCount() const { return _commits.size(); }

    // Reading a committed snapshot: nothing for a missing key or one of another type.
    static std::optional<int> Int(const Entries& entries, std::string_view key) { return Get<int>(entries, key); }
    static std::optional<float> Float(const Entries& entries, std::string_view key) { return Get<float>(entries, key); }
    static std::optional<std::string> Text(const Entries& entries, std::string_view key) {
        return Get<std::string>(entries, key);
    }

protected:
    void WriteEntry(std::string_view key, const Value& value) override {
        Target().insert_or_assign(std::string(key), value);
        CommitUnlessBatched();
    }
    void EraseEntry(std::string_view key) override {
        if (auto it = Target().find(key); it != Target().end()) Target().erase(it);
        CommitUnlessBatched();
    }
    void EraseAllEntries() override {
        Target().clear();
        CommitUnlessBatched();
    }
    void BeginBatch() override { _batch = _committed; }
    void CommitBatch() override {
        _committed = std::move(*_batch);
        _batch.reset();
        _commits.push_back(_committed);
    }
    void RollbackBatch() override { _batch.reset(); }

private:
    template <typename T>
    static std::optional<T> Get(const Entries& entries, std::string_view key) {
        const auto it = entries.find(key);
        if (it == entries.end()) return std::nullopt;
        if (const T* value = std::get_if<T>(&it->second)) return *value;
        return std::nullopt;
    }
    Entries& Target() { return _batch ? *_batch : _committed; }
    // Outside a transaction every write is a commit of its own.
    void CommitUnlessBatched() {
        if (!_batch) _commits.push_back(_committed);
    }

    Entries _committed;
    std::optional<Entries> _batch;
    std::vector<Entries> _commits;
};

}  // namespace game_test
