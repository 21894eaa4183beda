// Cost of one path search on a walk graph of 1,000 points (a 40 x 25 grid, 4 neighbours
// each), baked from a corner. Every walk a character starts runs one search, with no cache.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "game/world/GraphBuilder.h"
#include "game/world/WayPoint.h"

namespace {

constexpr int kColumns = 40;
constexpr int kRows = 25;

class GridGraph {
public:
    GridGraph() {
        engine::GameObject& container = eng.CreateObject("WayPoints");
        builder = &eng.CreateObject("Graph").AddComponent<game::GraphBuilder>();
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x) {
                engine::GameObject& object = container.CreateChild("P");
                object.setLocalPosition({0.8f * static_cast<float>(x), 0.6f * static_cast<float>(y), 0.0f});
                points.push_back(&object.AddComponent<game::WayPoint>());
            }
        for (int y = 0; y < kRows; ++y)
            for (int x = 0; x < kColumns; ++x) {
                if (x > 0) builder->ConnectPoints(At(x - 1, y), At(x, y));
                if (y > 0) builder->ConnectPoints(At(x, y - 1), At(x, y));
            }
        builder->BakeGraph();
    }
    game::WayPoint& At(int x, int y) { return *points[static_cast<std::size_t>(y * kColumns + x)]; }

    engine::Engine eng;
    game::GraphBuilder* builder = nullptr;
    std::vector<game::WayPoint*> points;
};

GridGraph& Grid() {
    static GridGraph grid;
    return grid;
}

void Search(benchmark::State& state, game::WayPoint& from, game::WayPoint& to) {
    game::GraphBuilder& builder = *Grid().builder;
    for (auto _ : state) {
        auto path = builder.FindPath(&from, &to);
        benchmark::DoNotOptimize(path);
    }
}

// The longest search: across the whole floor.
void BM_FindPath_CornerToCorner(benchmark::State& state) {
    Search(state, Grid().At(0, 0), Grid().At(kColumns - 1, kRows - 1));
}
BENCHMARK(BM_FindPath_CornerToCorner)->Unit(benchmark::kMicrosecond);

// Along the far edge, where every point has the same baked distance difference to cover.
void BM_FindPath_FarCorners(benchmark::State& state) {
    Search(state, Grid().At(kColumns - 1, 0), Grid().At(0, kRows - 1));
}
BENCHMARK(BM_FindPath_FarCorners)->Unit(benchmark::kMicrosecond);

// A short walk in the middle, like a waiter's few steps to the next table.
void BM_FindPath_Neighbourhood(benchmark::State& state) { Search(state, Grid().At(20, 12), Grid().At(23, 14)); }
BENCHMARK(BM_FindPath_Neighbourhood)->Unit(benchmark::kMicrosecond);

// Random pairs, the typical mix.
void BM_FindPath_RandomPairs(benchmark::State& state) {
    GridGraph& grid = Grid();
    std::mt19937 rng(42);
    std::uniform_int_distribution<std::size_t> pick(0, grid.points.size() - 1);
    std::vector<std::pair<game::WayPoint*, game::WayPoint*>> pairs(256);
    for (auto& p : pairs) p = {grid.points[pick(rng)], grid.points[pick(rng)]};
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [from, to] = pairs[i++ % pairs.size()];
        auto path = grid.builder->FindPath(from, to);
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_FindPath_RandomPairs)->Unit(benchmark::kMicrosecond);

}  // namespace
