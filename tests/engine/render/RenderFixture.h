#pragma once
// A headless software-rendered device with a texture cache, and pixel helpers, for the
// rendering tests. Software rendering is identical on every machine, so pixels can be
// compared exactly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"

namespace engine::testing {

inline RenderDeviceOptions HeadlessSoftware(int width = 540, int height = 960) {
    // Without a display: the dummy driver unless the caller chose one.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    RenderDeviceOptions options;
    options.headless = true;
    options.renderer = RendererKind::Software;
    options.vsync = false;
    options.logicalWidth = width;
    options.logicalHeight = height;
    return options;
}

inline Image SolidImage(int w, int h, SDL_Color c) {
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.SetPixel(x, y, c);
    return image;
}

inline bool Near(SDL_Color a, SDL_Color b, int tolerance = 2) {
    auto d = [](int x, int y) { return std::abs(x - y); };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance && d(a.a, b.a) <= tolerance;
}

inline std::string Describe(SDL_Color c) {
    // Appends rather than "(" + ...: GCC 12 warns falsely (-Wrestrict) on that form when optimising.
    std::string out = "(";
    for (int v : {c.r, c.g, c.b, c.a}) out.append(std::to_string(v)).append(",");
    out.back() = ')';
    return out;
}

constexpr SDL_Color kBlack{0, 0, 0, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kRed{255, 0, 0, 255};
constexpr SDL_Color kGreen{0, 255, 0, 255};
constexpr SDL_Color kBlue{0, 0, 255, 255};

class RenderTest : public ::testing::Test {
protected:
    explicit RenderTest(int width = 540, int height = 960)
        : device(std::make_unique<RenderDevice>(HeadlessSoftware(width, height))),
          cache(std::make_unique<TextureCache>(*device)) {}
    ~RenderTest() override {
        cache.reset();
        device.reset();
    }

    // A solid-colour sprite registered in the cache.
    const Sprite& Solid(const std::string& name, SDL_Color color, int w = 16, int h = 16) {
        cache->AddTexture(name, Texture::FromImage(*device, SolidImage(w, h, color)));
        return cache->GetSprite(name);
    }

    Image Render(DrawList& list, SDL_Color background = kBlack) {
        device->BeginFrame(background);
        lastStats = list.Flush(*device);
        Image frame = device->ReadPixels();
        device->EndFrame();
        return frame;
    }

    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<TextureCache> cache;
    FlushStats lastStats;
};

}  // namespace engine::testing
