// The first restaurant, headless: path searches on its walk graph, the cost of one fixed step
// when it is at its busiest, and how much faster than real time the simulator plays it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "game/app/Autoplayer.h"
#include "game/core/orders/BaseCharacter.h"
#include "game/core/orders/ClientsController.h"
#include "game/core/orders/TaskManager.h"
#include "game/world/GraphBuilder.h"
#include "game/world/WayPoint.h"
#include "game/world/ZSorter.h"

namespace {

std::unique_ptr<engine::Engine> OpenLevel0() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::EngineServices services;
    services.clock = std::make_unique<engine::VirtualClock>();
    auto eng = std::make_unique<engine::Engine>(std::move(services));
    eng->LoadScene("Level 0");
    eng->CreateObject("Autoplayer").AddComponent<game::Autoplayer>();
    return eng;
}

void BM_Level0FindPathAllPairs(benchmark::State& state) {
    auto eng = OpenLevel0();
    auto* graph = eng->FindObjectOfType<game::GraphBuilder>();
    auto points = eng->FindObjectsOfType<game::WayPoint>();
    std::size_t searches = 0;
    for (auto _ : state) {
        for (game::WayPoint* a : points)
            for (game::WayPoint* b : points) benchmark::DoNotOptimize(graph->FindPath(a, b));
        searches += points.size() * points.size();
    }
    state.counters["us_per_search"] = benchmark::Counter(static_cast<double>(searches) / 1e6,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["points"] = static_cast<double>(points.size());
}
BENCHMARK(BM_Level0FindPathAllPairs)->Unit(benchmark::kMicrosecond);

// Every waiting place taken and the workers walking: the autoplayer has opened and grown the
// lines, and the customer limit is raised to the number of places. The autoplayer is then
// stopped, long before every line is at its maximum: it would move out of Level 0 while the
// steps are timed, and the figure would be of another restaurant. Customers keep coming and
// paying without it.
void BM_Level0BusiestFixedStep(benchmark::State& state) {
    auto eng = OpenLevel0();
    eng->RunFor(300.0, 0.02f);
    {
        game::ClientsController* clients = game::TaskManager::GetClientsController();
        clients->IncreaseMaxClientsCount(static_cast<int>(clients->occupied().size()));
    }
    eng->RunFor(30.0, 0.02f);
    eng->FindObjectOfType<game::Autoplayer>()->setEnabled(false);
    for (auto _ : state) eng->Tick(0.02f);
    // The restaurant's controllers are looked up again: none is held across the timed steps.
    game::ClientsController* clients = game::TaskManager::GetClientsController();
    if (eng->activeScene().name() != "Level 0" || !clients) {
        state.SkipWithError(("the timed steps left Level 0 for " + eng->activeScene().name()).c_str());
        return;
    }
    int taken = 0;
    for (bool o : clients->occupied()) taken += o ? 1 : 0;
    state.counters["places_taken"] = taken;
    state.counters["places"] = static_cast<double>(clients->occupied().size());
    state.counters["game_seconds"] = eng->time().time();
}
BENCHMARK(BM_Level0BusiestFixedStep)->Unit(benchmark::kMicrosecond);

// Ten minutes of virtual play from a fresh save; reports game seconds per wall-clock second.
void BM_Level0TenMinutesHeadless(benchmark::State& state) {
    double ratio = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto eng = OpenLevel0();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        eng->RunFor(600.0, 0.02f);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ratio = 600.0 / wall;
        state.PauseTiming();
        eng.reset();
        state.ResumeTiming();
    }
    state.counters["times_real_time"] = ratio;
}
BENCHMARK(BM_Level0TenMinutesHeadless)->Unit(benchmark::kMillisecond)->Iterations(3);

// One fixed step and frame of Level 0 with N more characters standing in it, each listed with
// the depth sorter: every character places its depth against every sortable on every fixed
// step, so the time grows with N times the sortables.
void BM_Level0StepWithCharacters(benchmark::State& state) {
    auto eng = OpenLevel0();
    eng->RunFor(10.0, 0.02f);
    eng->FindObjectOfType<game::Autoplayer>()->setEnabled(false);
    auto* original = eng->FindObjectOfType<game::BaseCharacter>();
    if (!original || !original->zSorter()) {
        state.SkipWithError("Level 0 has no character with a depth sorter");
        return;
    }
    game::ZSorter& sorter = *original->zSorter();
    for (int i = 0; i < state.range(0); ++i) {
        engine::GameObject& copy = eng->Instantiate(original->gameObject(), original->gameObject().parent());
        sorter.AddSortable(*copy.GetComponent<game::BaseCharacter>());
    }
    eng->Tick(0.02f);
    for (auto _ : state) eng->Tick(0.02f);
    state.counters["sortables"] = static_cast<double>(sorter.sortables().size());
}
BENCHMARK(BM_Level0StepWithCharacters)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
