// Whole frames of the first restaurant at its busiest, 540×960: the engine's tick (fixed
// steps, updates, routines) plus drawing every renderable and presenting, through the
// software renderer and the GPU renderer. Goals: software under 3 ms, GPU under 1 ms.
//
// Counters per frame, in milliseconds: `median_ms` and `p99_ms` are wall time until the
// frame is finished (one pixel is read back before presenting, so a GPU that is still
// drawing is waited for); `cpu_median_ms` and `cpu_p99_ms` are the CPU time of the game's
// own thread alone, which leaves out the rasteriser threads of Mesa's llvmpipe;
// `update_median_ms` is the part of it spent in the engine's tick, the rest is drawing.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/SceneRenderer.h"
#include "game/app/AnalyticsKit.h"
#include "game/app/Autoplayer.h"
#include "game/core/orders/ClientsController.h"
#include "game/core/orders/TaskManager.h"
#include "game/ui/GameArt.h"

namespace {

constexpr float kFrame = 0.02f;
constexpr int kTimedFrames = 1500;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game as Application builds it for a window, with a virtual clock so the restaurant
// can be fast-forwarded to its busiest before frames are timed.
class BusyLevel0 {
public:
    BusyLevel0(engine::RendererKind kind, const char* driver) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        engine::RenderDeviceOptions render;
        render.renderer = kind;
        render.videoDriver = driver;
        render.vsync = false;
        // The window at exactly the logical size: no letterbox scaling in the figures.
        render.windowWidth = render.logicalWidth;
        render.windowHeight = render.logicalHeight;
        graphics = std::make_unique<engine::Graphics>(render);
        game::GameArt::Register(*graphics);

        engine::EngineServices services;
        services.clock = std::make_unique<engine::VirtualClock>();
        eng = std::make_unique<engine::Engine>(std::move(services));
        eng->setGraphics(graphics.get());
        game::AnalyticsKit::StartUp(*eng);
        engine::GameObject& player = eng->CreateObject("Autoplayer");
        player.AddComponent<game::Autoplayer>();
        eng->DontDestroyOnLoad(player);
        eng->LoadScene("Level 0");
    }

    ~BusyLevel0() {
        if (eng) eng->Quit();
        eng.reset();
    }

    // Every waiting place taken and the workers busy: the autoplayer has opened and grown
    // the lines, and the customer limit is raised to the number of places. Ends with a
    // drawn frame so text and textures are cached as in steady play.
    void PlayToBusiest() {
        eng->RunFor(300.0, kFrame);
        clients = game::TaskManager::GetClientsController();
        clients->IncreaseMaxClientsCount(static_cast<int>(clients->occupied().size()));
        eng->RunFor(30.0, kFrame);
        Frame();
    }

    // Returns the thread CPU seconds the tick took; the rest of the frame is drawing.
    double Frame() {
        const double start = ThreadCpuSeconds();
        eng->Tick(kFrame);
        const double ticked = ThreadCpuSeconds() - start;
        engine::SceneRenderer::RenderFrame(*eng, *graphics);
        Uint32 pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(graphics->device().Renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
        graphics->device().EndFrame();
        return ticked;
    }

    int PlacesTaken() const {
        int taken = 0;
        for (bool o : clients->occupied()) taken += o ? 1 : 0;
        return taken;
    }

    // Declared before the engine: components may hold sprites, so drawing outlives them.
    std::unique_ptr<engine::Graphics> graphics;
    std::unique_ptr<engine::Engine> eng;
    game::ClientsController* clients = nullptr;
};

double Percentile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0.0;  // skipped before any frame
    const auto at = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1) + 0.5);
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at), samples.end());
    return samples[at];
}

void TimeFrames(benchmark::State& state, engine::RendererKind kind, const char* driver) {
    std::unique_ptr<BusyLevel0> level;
    try {
        level = std::make_unique<BusyLevel0>(kind, driver);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (kind == engine::RendererKind::Accelerated && level->graphics->device().IsSoftware()) {
        state.SkipWithError("no GPU renderer with this video driver");
        return;
    }
    level->PlayToBusiest();

    engine::ScaledCopyCache* copies = level->graphics->device().ScaledCopies();
    const std::size_t madeBefore = copies ? copies->MadeCount() : 0;
    std::vector<double> wall, cpu, update;
    wall.reserve(kTimedFrames);
    cpu.reserve(kTimedFrames);
    update.reserve(kTimedFrames);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        update.push_back(level->Frame() * 1e3);
        cpu.push_back((ThreadCpuSeconds() - cpuStart) * 1e3);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["median_ms"] = Percentile(wall, 0.5);
    state.counters["p99_ms"] = Percentile(wall, 0.99);
    state.counters["cpu_median_ms"] = Percentile(cpu, 0.5);
    state.counters["cpu_p99_ms"] = Percentile(cpu, 0.99);
    state.counters["update_median_ms"] = Percentile(update, 0.5);
    state.counters["places_taken"] = level->PlacesTaken();
    state.counters["places"] = static_cast<double>(level->clients->occupied().size());
    if (copies) state.counters["copies_made"] = static_cast<double>(copies->MadeCount() - madeBefore);
    state.SetLabel(level->graphics->device().RendererName());
}

void BM_Level0BusiestFrame_Software(benchmark::State& state) {
    TimeFrames(state, engine::RendererKind::Software, "dummy");
}
void BM_Level0BusiestFrame_GPU(benchmark::State& state) {
    TimeFrames(state, engine::RendererKind::Accelerated, "offscreen");
}

BENCHMARK(BM_Level0BusiestFrame_Software)->Unit(benchmark::kMillisecond)->Iterations(kTimedFrames);
BENCHMARK(BM_Level0BusiestFrame_GPU)->Unit(benchmark::kMillisecond)->Iterations(kTimedFrames);

}  // namespace
