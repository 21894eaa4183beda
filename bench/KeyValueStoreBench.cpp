// Cost of saving state: a component's Save() writes its keys as one transaction, after each
// change. Goal: a three-key save under 100 µs (WAL with synchronous=NORMAL).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteKeyValueStore.h"

namespace {

using engine::KeyValueStore;
using engine::SqliteKeyValueStore;

// The save file lives on the real disk under the temporary folder, like a player's would.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bistro-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    std::filesystem::path File() const { return _path / "save.db"; }

private:
    std::filesystem::path _path;
};

// A store already holding a restaurant's worth of keys, as in play.
void FillTypicalSave(KeyValueStore& store) {
    KeyValueStore::Transaction fill(store);
    for (int i = 0; i < 120; ++i) store.SetString("coffee_key_" + std::to_string(i), "12.35a");
}

void BM_SaveThreeKeysInOneTransaction(benchmark::State& state) {
    BenchFolder folder;
    SqliteKeyValueStore store(folder.File());
    FillTypicalSave(store);
    int n = 0;
    for (auto _ : state) {
        KeyValueStore::Transaction save(store);
        store.SetString("currencies_coins", std::to_string(++n) + ".25b");
        store.SetInt("last_order_id", n);
        store.SetFloat("factories_update_progress", static_cast<float>(n) * 0.01f);
    }
}
BENCHMARK(BM_SaveThreeKeysInOneTransaction)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same three writes without a transaction: each is committed on its own.
void BM_SaveThreeKeysEachOnItsOwn(benchmark::State& state) {
    BenchFolder folder;
    SqliteKeyValueStore store(folder.File());
    FillTypicalSave(store);
    int n = 0;
    for (auto _ : state) {
        store.SetString("currencies_coins", std::to_string(++n) + ".25b");
        store.SetInt("last_order_id", n);
        store.SetFloat("factories_update_progress", static_cast<float>(n) * 0.01f);
    }
}
BENCHMARK(BM_SaveThreeKeysEachOnItsOwn)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Reads come from the cache and never touch the file.
void BM_ReadCachedKey(benchmark::State& state) {
    BenchFolder folder;
    SqliteKeyValueStore store(folder.File());
    FillTypicalSave(store);
    store.SetString("currencies_coins", "12.35a");
    for (auto _ : state) benchmark::DoNotOptimize(store.GetString("currencies_coins"));
}
BENCHMARK(BM_ReadCachedKey);

// Opening loads and checks the whole file: paid once per launch.
void BM_OpenTypicalSave(benchmark::State& state) {
    BenchFolder folder;
    {
        SqliteKeyValueStore store(folder.File());
        FillTypicalSave(store);
    }
    for (auto _ : state) {
        SqliteKeyValueStore store(folder.File());
        benchmark::DoNotOptimize(store.Count());
    }
}
BENCHMARK(BM_OpenTypicalSave)->Unit(benchmark::kMicrosecond);

}  // namespace
