#include "engine/render/RenderDevice.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/RenderFixture.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

using namespace engine::testing;

TEST(RenderDeviceTest, HeadlessFramesReadBackAtTheLogicalSize) {
    RenderDevice device(HeadlessSoftware());
    EXPECT_TRUE(device.IsSoftware());
    EXPECT_EQ(device.OutputSize().x, 540);
    EXPECT_EQ(device.OutputSize().y, 960);
    device.BeginFrame({250, 200, 150, 255});
    const Image frame = device.ReadPixels();
    device.EndFrame();
    ASSERT_EQ(frame.Width(), 540);
    ASSERT_EQ(frame.Height(), 960);
    for (SDL_Point p : {SDL_Point{0, 0}, SDL_Point{539, 959}, SDL_Point{270, 480}})
        EXPECT_TRUE(Near(frame.Pixel(p.x, p.y), {250, 200, 150, 255}, 0));
}

TEST(RenderDeviceTest, ScreenshotIsAPngOfTheFrame) {
    RenderDevice device(HeadlessSoftware(64, 32));
    device.BeginFrame({10, 20, 30, 255});
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "render_device_screenshot.png";
    device.SaveScreenshot(path.string());
    device.EndFrame();
    const Image loaded = Image::Load(path.string());
    EXPECT_EQ(loaded.Width(), 64);
    EXPECT_EQ(loaded.Height(), 32);
    EXPECT_TRUE(Near(loaded.Pixel(5, 5), {10, 20, 30, 255}, 0));
    std::filesystem::remove(path);
    EXPECT_THROW(device.SaveScreenshot("/nonexistent-dir/shot.png"), RenderError);
}

TEST(RenderDeviceTest, WindowLetterboxesThePortraitScreen) {
    // A window twice as wide as the logical screen's aspect needs: bars left and right.
    RenderDeviceOptions options = HeadlessSoftware();
    options.headless = false;
    options.windowWidth = 1080;
    options.windowHeight = 960;
    RenderDevice device(options);
    EXPECT_EQ(device.OutputSize().x, 1080);
    device.BeginFrame({0, 200, 0, 255}, {200, 0, 0, 255});
    const Image frame = device.ReadPixels();
    EXPECT_TRUE(Near(frame.Pixel(540, 480), {0, 200, 0, 255}, 0));
    EXPECT_TRUE(Near(frame.Pixel(275, 10), {0, 200, 0, 255}, 0));
    EXPECT_FALSE(Near(frame.Pixel(265, 10), {0, 200, 0, 255}, 0));  // a bar
    device.EndFrame();
    const SDL_FPoint centre = device.WindowToLogical(540, 480);
    EXPECT_NEAR(centre.x, 270.0f, 1.0f);
    EXPECT_NEAR(centre.y, 480.0f, 1.0f);
    EXPECT_LT(device.WindowToLogical(100, 480).x, 0.0f);
}

TEST(RenderDeviceTest, AcceleratedFallsBackToSoftwareWithoutAGpu) {
    RenderDeviceOptions options = HeadlessSoftware(32, 32);
    options.renderer = RendererKind::Accelerated;
    RenderDevice device(options);
    if (std::string(SDL_GetCurrentVideoDriver()) == "dummy") {
        EXPECT_TRUE(device.IsSoftware());
    }
    device.BeginFrame({1, 2, 3, 255});
    EXPECT_TRUE(Near(device.ReadPixels().Pixel(1, 1), {1, 2, 3, 255}, 0));
}

TEST(RenderDeviceTest, TexturesMayOutliveTheirDevice) {
    auto device = std::make_unique<RenderDevice>(HeadlessSoftware(16, 16));
    Texture texture = Texture::FromImage(*device, SolidImage(4, 4, kRed));
    EXPECT_EQ(texture.Width(), 4);
    device.reset();  // SDL frees the texture with the renderer; the handle must not free it again
}

TEST(RenderDeviceTest, RejectsAnEmptyLogicalScreen) {
    RenderDeviceOptions options = HeadlessSoftware(0, 960);
    EXPECT_THROW(RenderDevice device(options), RenderError);
}

}  // namespace
}  // namespace engine
