// Scaled sprites drawn from the software renderer's stretched copies must come out exactly
// as drawn directly, in every frame, also after their texture changes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderFixture.h"

namespace engine {
namespace {

using namespace engine::testing;

// Every pixel different, with alpha from clear to opaque, so any change in how a stretch is
// sampled or blended shows.
Image Pattern(int w, int h, int seed) {
    // The Uint8 conversions wrap at 256: with seed 1, red at x = 7 is 259 + 11 = 270, stored as
    // 14. Another seed therefore gives different pixels at the same size.
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y,
                           {Uint8(x * 37 + seed * 11), Uint8(y * 53 + seed), Uint8((x ^ y) * 29),
                            Uint8((x * 17 + y * 23 + seed) % 256)});
    return image;
}

// A device with its own textures and a fixed picture. Two scenes that differ only in the cache
// flag should draw the same pixels, so a test can compare them directly.
class Scene {
public:
    Scene(bool headless, bool cache) {
        RenderDeviceOptions options = HeadlessSoftware(240, 200);
        options.headless = headless;
        // The window equals the logical screen, so window mode adds no scaling or bars of its own
        // and can be compared like the offscreen frame.
        options.windowWidth = options.logicalWidth;
        options.windowHeight = options.logicalHeight;
        options.cacheScaledCopies = cache;
        device = std::make_unique<RenderDevice>(options);
        textures = std::make_unique<TextureCache>(*device);
        // The texture's address is kept so that a test can change its pixels between frames.
        atlas = &textures->AddTexture("atlas", Texture::FromImage(*device, Pattern(32, 24, 1)));
        textures->AddTexture("opaque", Texture::FromImage(*device, SolidImage(20, 20, {200, 120, 40, 255})));
        // Opaque squares of 3 pixels, whose hard edges reveal a shift in sampling. At x = 3, y = 0
        // the sum is 1, which is odd, so the pixel is blue.
        Image checks(20, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                checks.SetPixel(x, y, (x / 3 + y / 3) % 2 ? SDL_Color{20, 90, 200, 255} : SDL_Color{250, 240, 10, 255});
        textures->AddTexture("checks", Texture::FromImage(*device, checks));
    }
    // The textures were made on the device, so they are released before it.
    ~Scene() {
        textures.reset();
        device.reset();
    }

    // Rebuilds the same list on each call, so every sprite keeps its size from frame to frame;
    // that repetition is what gives the cache something to reuse.
    Image Frame() {
        DrawList list;
        const Sprite& art = textures->GetSprite("atlas");
        const Sprite& checks = textures->GetSprite("checks");
        struct Case {
            const Sprite* sprite;
            SDL_FRect rect;
            SDL_Color tint;
        };
        const std::vector<Case> cases{
            {&art, {10.0f, 10.0f, 64.0f, 48.0f}, {255, 255, 255, 255}},      // doubled
            {&art, {80.3f, 12.7f, 41.6f, 30.2f}, {255, 255, 255, 255}},      // fractional size and place
            {&art, {130.0f, 10.0f, 13.0f, 9.0f}, {255, 255, 255, 255}},      // shrunk
            {&art, {150.0f, 20.0f, 50.0f, 70.0f}, {255, 140, 90, 180}},      // tinted and faded
            {&art, {-17.5f, 80.0f, 45.0f, 33.0f}, {255, 255, 255, 255}},     // off the left edge
            {&art, {210.0f, -9.0f, 47.0f, 36.0f}, {255, 255, 255, 255}},     // off the top and right
            {&art, {100.0f, 170.0f, 60.0f, 55.0f}, {100, 255, 255, 255}},    // off the bottom, tinted
            {&checks, {40.0f, 100.0f, 70.0f, 44.0f}, {255, 255, 255, 255}},  // opaque: copied, not blended
            {&checks, {120.0f, 95.0f, 33.0f, 61.0f}, {255, 255, 255, 120}},  // opaque picture drawn faded
        };
        for (const Case& c : cases) list.AddImage(*c.sprite, c.rect, c.tint, 0.0f);
        list.AddNineSlice(textures->GetSprite("opaque"), {170.0f, 120.0f, 60.0f, 30.0f}, {255, 255, 255, 255}, 0.0f);
        device->BeginFrame({30, 60, 90, 255});
        list.Flush(*device);
        Image frame = device->ReadPixels();
        device->EndFrame();
        return frame;
    }

    std::unique_ptr<RenderDevice> device;
    std::unique_ptr<TextureCache> textures;
    Texture* atlas = nullptr;
};

// Compares whole pixels row by row and describes the first mismatch, or returns an empty string
// when there is none. The loop takes its bounds from a, so b must be at least as large.
std::string FirstDifference(const Image& a, const Image& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Row(y)[x] != b.Row(y)[x])
                return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + Describe(a.Pixel(x, y)) + " vs " +
                       Describe(b.Pixel(x, y));
    return "";
}

TEST(ScaledCopyCacheTest, DrawsTheSamePixelsAsStretchingEveryFrame) {
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "offscreen frame" : "window");
        Scene plain(headless, false), cached(headless, true);
        // Confirms that the two scenes really take different paths; otherwise equal pixels would
        // prove nothing.
        ASSERT_EQ(plain.device->ScaledCopies(), nullptr);
        ASSERT_NE(cached.device->ScaledCopies(), nullptr);
        // Frames 0 to 3 repeat unchanged, frame 4 follows a texture change, and frame 5 repeats
        // the changed picture.
        for (int frame = 0; frame < 6; ++frame) {
            // Both scenes receive the same update, so they should still match. Seed 7 makes the
            // new pixels differ from the old, so a stale copy would show up as a difference.
            if (frame == 4) {
                // New pixels in part of the atlas: copies made from the old ones must not be used.
                for (Scene* s : {&plain, &cached}) s->atlas->Update({4, 4, 16, 12}, Pattern(16, 12, 7));
            }
            const Image a = plain.Frame(), b = cached.Frame();
            EXPECT_EQ(FirstDifference(a, b), "") << "frame " << frame;
        }
        // Without this check the test would also pass if the cache never made a copy.
        EXPECT_GT(cached.device->ScaledCopies()->CopyCount(), 0u) << "the steady sizes were drawn from copies";
    }
}

TEST(ScaledCopyCacheTest, AGrowingSpriteGetsNoCopies) {
    Scene scene(true, true);
    ScaledCopyCache& copies = *scene.device->ScaledCopies();
    const Sprite& art = scene.textures->GetSprite("atlas");
    // The widths are 40, 43, 46, 49 and 52, so no size occurs twice and a stored copy would never
    // be used again.
    for (int frame = 0; frame < 5; ++frame) {
        DrawList list;
        list.AddImage(art, {10.0f, 10.0f, 40.0f + float(frame) * 3.0f, 30.0f}, {255, 255, 255, 255}, 0.0f);
        scene.device->BeginFrame({0, 0, 0, 255});
        list.Flush(*scene.device);
        scene.device->EndFrame();
    }
    // Checked after the last frame, when a copy made for any of the five sizes and kept would
    // still be counted.
    EXPECT_EQ(copies.CopyCount(), 0u);
}

}  // namespace
}  // namespace engine
