// Cost of placing objects: a character moving under a few parents (setPosition, then its world
// position asked again), and an interface element's bounds asked on a frame when nothing moved.
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

// An object under N parents, each offset and scaled, moved every iteration and its position
// read three times, as a walking character does on every fixed step.
void BM_MoveUnderParents(benchmark::State& state) {
    engine::Engine eng;
    engine::GameObject* o = &eng.CreateObject("Root");
    for (int i = 0; i < state.range(0); ++i) {
        o = &o->CreateChild("Parent");
        o->setLocalPosition({1.0f, -2.0f, -0.1f});
        o->setLocalScale({1.25f, 0.8f, 1.0f});
    }
    engine::GameObject& walker = o->CreateChild("Walker");
    float x = 0.0f;
    for (auto _ : state) {
        x += 0.01f;
        walker.setPosition({x, 1.0f, -0.5f});
        benchmark::DoNotOptimize(walker.position());
        benchmark::DoNotOptimize(walker.position());
        benchmark::DoNotOptimize(walker.position());
    }
}
BENCHMARK(BM_MoveUnderParents)->Arg(1)->Arg(4)->Arg(16);

// The bounds of an element nested N deep in a screen canvas, asked again with nothing changed.
void BM_CanvasRectUnchanged(benchmark::State& state) {
    engine::Engine eng;
    engine::GameObject& root = eng.CreateObject("Canvas");
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::RectTransform>();
    engine::GameObject* o = &root;
    for (int i = 0; i < state.range(0); ++i) {
        o = &o->CreateChild("Panel");
        auto& rect = o->AddComponent<engine::RectTransform>();
        rect.setAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
        rect.setSizeDelta({-4.0f, -4.0f});
    }
    const auto& leaf = *o->GetComponent<engine::RectTransform>();
    for (auto _ : state) benchmark::DoNotOptimize(leaf.canvasRect());
}
BENCHMARK(BM_CanvasRectUnchanged)->Arg(1)->Arg(4)->Arg(16);

}  // namespace
