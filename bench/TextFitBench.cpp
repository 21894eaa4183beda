// Best fit runs when a label's text, size or box change; a label that stays the same pays a
// comparison per frame. Both are measured, on a caption too wide for its box.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/graphics/Graphics.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Text.h"

namespace {

engine::RenderDeviceOptions Offscreen() {
    engine::RenderDeviceOptions options;
    options.headless = true;
    options.renderer = engine::RendererKind::Software;
    options.vsync = false;
    options.videoDriver = "dummy";
    return options;
}

void BM_TextFit_Unchanged(benchmark::State& state) {
    engine::Graphics graphics(Offscreen());
    engine::Text label;
    label.setText("Производительность кухни");
    label.setFontSize(20);
    label.setWrap(false);
    for (auto _ : state) benchmark::DoNotOptimize(label.Fit(graphics.text(), {120, 44}, 1.0f));
}

void BM_TextFit_NewTextEachTime(benchmark::State& state) {
    engine::Graphics graphics(Offscreen());
    engine::Text label;
    label.setFontSize(20);
    label.setWrap(false);
    int n = 0;
    for (auto _ : state) {
        label.setText("Производительность " + std::to_string(n++));
        benchmark::DoNotOptimize(label.Fit(graphics.text(), {120, 44}, 1.0f));
    }
}

}  // namespace

BENCHMARK(BM_TextFit_Unchanged);
BENCHMARK(BM_TextFit_NewTextEachTime)->Unit(benchmark::kMicrosecond);
