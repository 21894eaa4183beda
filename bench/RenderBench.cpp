// One game-like frame at 540×960: a floor, ~300 emoji sprites at mixed depths and sizes and
// 30 text labels, with the software renderer (the one golden images use) and with the GPU
// renderer where the offscreen driver offers one.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/EmojiAtlas.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShapeTextures.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"
#include "game/ui/GameArt.h"

namespace engine {
namespace {

// The sprite pointer is borrowed from the texture cache; the draw values are fixed at setup, so
// each frame submits the same sprites.
struct SpriteItem {
    const Sprite* sprite;
    SpriteDraw draw;
};

// Builds the device, textures and random layout once, in the constructor, so the timed Frame calls
// leave that setup out.
class RenderScene {
public:
    RenderScene(RendererKind kind, const char* driver) {
        RenderDeviceOptions options;
        options.headless = true;
        options.renderer = kind;
        options.vsync = false;
        options.videoDriver = driver;
        device = std::make_unique<RenderDevice>(options);
        cache = std::make_unique<TextureCache>(*device);
        atlas = std::make_unique<EmojiAtlas>(*cache);
        text = std::make_unique<TextRenderer>(*device, atlas.get());
        atlas->Register(game::GameArt::EmojiTable());
        CheckerStyle floor;
        floor.height = 660;
        floor.diamond = true;
        floor.tileAspect = 0.55f;
        floorSprite = &ShapeTextures::AddChecker(*cache, "floor", floor);
        PanelStyle panel;
        panel.shadowColor = {0, 0, 0, 80};
        panel.shadowBlur = 6.0f;
        panelSprite = &ShapeTextures::AddPanel(*cache, "panel", panel);

        std::vector<const Sprite*> art;
        cache->ForEachSprite([&](const Sprite& s) {
            if (s.name.starts_with("Sprites/")) art.push_back(&s);
        });
        // Sorting by name frees the sprite choice from the cache's walking order; with the fixed
        // seed, repeated runs then draw the same scene.
        std::sort(art.begin(), art.end(), [](const Sprite* a, const Sprite* b) { return a->name < b->name; });
        std::mt19937 random(42);
        std::uniform_real_distribution<float> x(0.0f, 540.0f), y(0.0f, 960.0f), size(36.0f, 96.0f);
        for (int i = 0; i < 300; ++i) {
            SpriteItem item{art[std::size_t(i) % art.size()], {}};
            // The random draws go size, x, y, since a braced list is evaluated left to right;
            // reordering them changes the whole layout.
            const float s = size(random);
            item.draw.position = {x(random), y(random)};
            item.draw.size = {s * 136.0f / 128.0f, s};
            // y runs from 0 to 960, so z runs from 0 to -10: in front of the floor at 100, behind
            // the panels at -50.
            item.draw.z = -item.draw.position.y / 96.0f;  // lower on screen is nearer
            item.draw.rotation = i % 10 == 0 ? 12.0f : 0.0f;
            item.draw.flipX = i % 3 == 0;
            sprites.push_back(item);
        }
    }

    // Fills a fresh draw list, flushes it and returns the stats of that flush. The frame number
    // matters only when changingLabels is true.
    FlushStats Frame(int frame, bool changingLabels) {
        device->BeginFrame({240, 198, 146, 255});
        DrawList list;
        list.AddImage(*floorSprite, {0, 300, 540, 660}, {255, 255, 255, 255}, 100.0f);
        for (const SpriteItem& s : sprites) list.AddSprite(*s.sprite, s.draw);
        TextStyle style;
        style.size = 20;
        style.color = {110, 60, 30, 255};
        for (int i = 0; i < 30; ++i) {
            // Three columns by ten rows, with integer division picking the row: label 29 lands in
            // column 2, row 9, at (360, 830).
            const float lx = 20.0f + float(i % 3) * 170.0f, ly = 20.0f + float(i / 3) * 90.0f;
            list.AddNineSlice(*panelSprite, {lx, ly, 150, 40}, {255, 255, 255, 255}, -50.0f);
            // Changing labels do not repeat a number between frames: frame 2, label 5 gives 65,
            // and frame 3 starts at 90. The fixed texts are the same each frame, so cached text
            // can serve them.
            const std::string label = changingLabels
                                          ? "\U0001FA99 " + std::to_string(frame * 30 + i) + ".5a"
                                          : "<b>Line " + std::to_string(i) + "</b> <color=#30A700>+25%</color>";
            text->Draw(list, label, style, {lx + 10, ly + 20}, -51.0f, VerticalAlign::Middle);
        }
        const FlushStats stats = list.Flush(*device);
        // Reading a pixel waits for the GPU to finish the frame.
        Uint32 pixel = 0;
        // One pixel is enough to force the wait and keeps the copy itself small.
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(device->Renderer(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        device->EndFrame();
        text->NextFrame();
        benchmark::DoNotOptimize(pixel);
        return stats;
    }

    // Declaration order matters: members are destroyed in reverse, so the text renderer goes
    // before the atlas it points to, and the device goes last.
    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<TextureCache> cache;
    std::unique_ptr<EmojiAtlas> atlas;
    std::unique_ptr<TextRenderer> text;
    const Sprite* floorSprite = nullptr;
    const Sprite* panelSprite = nullptr;
    std::vector<SpriteItem> sprites;
};

// A scene that cannot be built skips the benchmark with the exception's text instead of ending the
// whole run.
void RunFrames(benchmark::State& state, RendererKind kind, const char* driver, bool changingLabels) {
    std::unique_ptr<RenderScene> scene;
    try {
        scene = std::make_unique<RenderScene>(kind, driver);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // A request for acceleration can still yield a software device; without this check its times
    // would be reported as GPU times.
    if (kind == RendererKind::Accelerated && scene->device->IsSoftware()) {
        state.SkipWithError("no GPU renderer with this video driver");
        return;
    }
    int frame = 0;
    scene->Frame(frame++, changingLabels);  // warm the caches
    FlushStats stats;
    for (auto _ : state) stats = scene->Frame(frame++, changingLabels);
    // Each frame overwrites stats, so the counters describe the last timed frame, not a sum or
    // average.
    state.counters["drawn"] = stats.drawn;
    state.counters["batches"] = stats.batches;
    state.SetLabel(scene->device->RendererName());
}

void BM_Frame_Software(benchmark::State& state) { RunFrames(state, RendererKind::Software, "dummy", false); }
void BM_Frame_Software_ChangingLabels(benchmark::State& state) {
    RunFrames(state, RendererKind::Software, "dummy", true);
}
void BM_Frame_Accelerated(benchmark::State& state) { RunFrames(state, RendererKind::Accelerated, "offscreen", false); }
void BM_Frame_Accelerated_ChangingLabels(benchmark::State& state) {
    RunFrames(state, RendererKind::Accelerated, "offscreen", true);
}

// Each of the seven repetitions calls the function again and builds a new scene; aggregates such
// as mean and median are reported instead of single runs.
BENCHMARK(BM_Frame_Software)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_Frame_Software_ChangingLabels)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_Frame_Accelerated)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_Frame_Accelerated_ChangingLabels)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace engine
