// Cost of animating skeletons from the engine frame: a restaurant full of customers, each
// advancing its animation every frame, and the pose plus drawing quads a renderer asks for.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"

namespace {

std::vector<engine::SkeletonAnimation*> Crowd(engine::Engine& eng, int n) {
    std::vector<engine::SkeletonAnimation*> crowd;
    for (int i = 0; i < n; ++i) {
        auto& s = eng.CreateObject("Customer").AddComponent<engine::SkeletonAnimation>();
        s.SetSkeleton("Characters/customer");
        s.setLoop(true);
        s.SetAnimationName(i % 2 ? "walk_down_coffee" : "idle_donut");
        s.SetSkin(static_cast<std::size_t>(1 + i % 5));
        crowd.push_back(&s);
    }
    return crowd;
}

// One frame of N skeletons advancing their time (headless: nothing is posed).
void BM_SkeletonFrameHeadless(benchmark::State& state) {
    engine::Engine eng;
    const int n = static_cast<int>(state.range(0));
    Crowd(eng, n);
    eng.Tick(0.016f);
    for (auto _ : state) eng.Tick(0.016f);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SkeletonFrameHeadless)->Arg(100);

// Posing one skeleton and building its world quads, as a renderer would once per frame.
void BM_SkeletonPoseAndQuads(benchmark::State& state) {
    engine::Engine eng;
    const int n = static_cast<int>(state.range(0));
    auto crowd = Crowd(eng, n);
    for (auto _ : state) {
        eng.Tick(0.016f);
        for (auto* s : crowd) benchmark::DoNotOptimize(s->WorldQuads());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SkeletonPoseAndQuads)->Arg(100);

// One tap cast into a scene of N box colliders.
void BM_RaycastTap(benchmark::State& state) {
    engine::Engine eng;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& o = eng.CreateObject("Box");
        o.transform().localPosition = {static_cast<float>(i % 20), static_cast<float>(i / 20),
                                       static_cast<float>(i % 7) * 0.1f};
        o.AddComponent<engine::BoxCollider2D>();
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine::Physics2D::Raycast(eng, {5.2f, 3.1f}));
}
BENCHMARK(BM_RaycastTap)->Arg(200);

}  // namespace
