#pragma once
// A key-value store that lives only in memory: for tests, tools and the headless simulator,
// where nothing should outlive the process. Same semantics as the saved one, transactions
// included.
#include "engine/store/KeyValueStore.h"

namespace engine {

class MemoryKeyValueStore final : public KeyValueStore {
public:
    MemoryKeyValueStore() = default;
    ~MemoryKeyValueStore() override;

protected:
    // The cache is the whole store: there is nothing further to write.
    void WriteEntry(std::string_view, const Value&) override {}
    void EraseEntry(std::string_view) override {}
    void EraseAllEntries() override {}
    void BeginBatch() override {}
    void CommitBatch() override {}
    void RollbackBatch() override {}
};

}  // namespace engine
