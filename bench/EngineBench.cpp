// Cost of the engine's per-frame dispatch (component hooks, routine resumes) and of finding
// components by type.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"

namespace {

class Ticker : public engine::Component {
public:
    int fixed = 0;
    int frames = 0;

protected:
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++frames; }
};

// One frame with exactly one fixed step over N components that have both hooks; the
// reported time is per component call (two calls per component per frame).
void BM_FrameAndFixedStep(benchmark::State& state) {
    engine::Engine eng;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) eng.CreateObject("T").AddComponent<Ticker>();
    eng.Tick(0.02f);
    for (auto _ : state) eng.Tick(0.02f);
    state.SetItemsProcessed(state.iterations() * n * 2);
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * n * 2,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameAndFixedStep)->Arg(0)->Arg(500)->Arg(1000)->Arg(4000);

// A registered component with no frame hooks, like most of a scene's (renderers, data, windows).
class Inert : public engine::Component {};
REGISTER_COMPONENT(Inert, engine::Component);

// One frame with one fixed step in a scene of N components without frame hooks and 10 that
// have them: the time per frame should not grow with N.
void BM_FrameAmongInertComponents(benchmark::State& state) {
    engine::Engine eng;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) eng.CreateObject("I").AddComponent<Inert>();
    for (int i = 0; i < 10; ++i) eng.CreateObject("T").AddComponent<Ticker>();
    eng.Tick(0.02f);
    for (auto _ : state) eng.Tick(0.02f);
}
BENCHMARK(BM_FrameAmongInertComponents)->Arg(0)->Arg(500)->Arg(1000)->Arg(4000);

// A component looked for by type, next to the inert ones of the scene.
class Sought : public engine::Component {};
REGISTER_COMPONENT(Sought, engine::Component);

// Builds N inert components and `sought` components under parents of 20 children each, the
// sought ones spread evenly through the tree.
void BuildSearchScene(engine::Engine& eng, int inert, int sought) {
    engine::GameObject* parent = nullptr;
    const int total = inert + sought;
    const int every = sought > 0 ? total / sought : 0;
    int placed = 0;
    for (int i = 0; i < total; ++i) {
        if (i % 20 == 0) parent = &eng.CreateObject("P");
        auto& o = eng.CreateObject("O", parent);
        if (placed < sought && i % every == 0) {
            o.AddComponent<Sought>();
            ++placed;
        } else {
            o.AddComponent<Inert>();
        }
    }
}

// FindObjectsOfType for the 10 components of one type among N others: should not grow with N.
void BM_FindObjectsOfTypeAmongOthers(benchmark::State& state) {
    engine::Engine eng;
    BuildSearchScene(eng, static_cast<int>(state.range(0)), 10);
    for (auto _ : state) benchmark::DoNotOptimize(eng.FindObjectsOfType<Sought>());
}
BENCHMARK(BM_FindObjectsOfTypeAmongOthers)->Arg(0)->Arg(500)->Arg(1000)->Arg(4000);

// FindObjectsOfType when all N components are of the type looked for: the cost per hit.
void BM_FindObjectsOfTypeAllMatch(benchmark::State& state) {
    engine::Engine eng;
    const int n = static_cast<int>(state.range(0));
    BuildSearchScene(eng, 0, n);
    for (auto _ : state) benchmark::DoNotOptimize(eng.FindObjectsOfType<Sought>());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FindObjectsOfTypeAllMatch)->Arg(0)->Arg(500)->Arg(1000)->Arg(4000);

class Waiter : public engine::Component {
public:
    engine::Routine Loop() {
        for (;;) co_await engine::NextFrame{};
    }
};

// N routines each waiting one frame: cost per resume.
void BM_RoutineResume(benchmark::State& state) {
    engine::Engine eng;
    const int n = static_cast<int>(state.range(0));
    auto& obj = eng.CreateObject("W");
    auto& w = obj.AddComponent<Waiter>();
    for (int i = 0; i < n; ++i) w.StartRoutine(w.Loop());
    eng.Tick(0.02f);
    for (auto _ : state) eng.Tick(0.02f);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_resume"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(10000);

}  // namespace
