#include "engine/render/RenderDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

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

// Window points at several window sizes, worked out by hand from SDL's letterbox: the scale is
// the drawable's width (or height) over the logical one, the shown screen a whole number of
// pixels, centred.
TEST(LetterboxTest, WindowPointsMapToTheLogicalScreenAtEveryWindowSize) {
    struct Case {
        const char* what;
        SDL_Point window, drawable;
        SDL_FPoint point, logical;
    };
    const Case cases[] = {
        {"540x960, the authored size", {540, 960}, {540, 960}, {500, 40}, {500, 40}},
        {"540x960, bottom right", {540, 960}, {540, 960}, {539, 959}, {539, 959}},
        // Scale 400/540; the screen is 711 pixels high from y = 144.
        {"400x1000, the centre", {400, 1000}, {400, 1000}, {200, 500}, {270, 480.6f}},
        {"400x1000, top of the screen", {400, 1000}, {400, 1000}, {0, 144}, {0, 0}},
        {"400x1000, in the bar above", {400, 1000}, {400, 1000}, {200, 100}, {270, -59.4f}},
        {"1080x1920, the gear", {1080, 1920}, {1080, 1920}, {1000, 80}, {500, 40}},
        // Scale 600/960; the screen is 337 pixels wide from x = 331.
        {"1000x600 landscape, the centre", {1000, 600}, {1000, 600}, {500, 300}, {270.4f, 480}},
        {"1000x600 landscape, left edge", {1000, 600}, {1000, 600}, {331, 0}, {0, 0}},
        {"1000x600 landscape, in the bar", {1000, 600}, {1000, 600}, {100, 300}, {-369.6f, 480}},
        {"high DPI 540x960 drawn on 1080x1920", {540, 960}, {1080, 1920}, {500, 40}, {500, 40}},
        // Scale 1.25; the screen is 675 pixels wide from x = 662 of the 2000-pixel drawable.
        {"high DPI 1000x600 drawn on 2000x1200", {1000, 600}, {2000, 1200}, {500, 300}, {270.4f, 480}},
    };
    for (const Case& c : cases) {
        const SDL_FPoint p = WindowPointToLogical(c.window, c.drawable, {540, 960}, c.point);
        EXPECT_NEAR(p.x, c.logical.x, 0.05f) << c.what;
        EXPECT_NEAR(p.y, c.logical.y, 0.05f) << c.what;
    }
    const Letterbox box = LetterboxFor({400, 1000}, {540, 960});
    EXPECT_EQ(box.viewport.y, 144);
    EXPECT_EQ(box.viewport.h, 711);
}

// The whole way of a tap: the window is resized as a player would, marks are drawn on the
// logical screen, then mouse and finger events at the window pixels that show them go through
// SDL's queue and must come out at the marks (within a window pixel and SDL's rounding of mouse
// events to whole logical pixels).
TEST(RenderDeviceTest, PointerEventsLandOnWhatIsDrawnUnderThemAtEveryWindowSize) {
    RenderDeviceOptions options = HeadlessSoftware();
    options.headless = false;
    RenderDevice device(options);
    const SDL_FPoint marks[] = {{500, 40}, {270, 480}, {100, 800}};
    for (SDL_Point size : {SDL_Point{540, 960}, SDL_Point{400, 1000}, SDL_Point{1080, 1920}, SDL_Point{1000, 600}}) {
        const std::string what = std::to_string(size.x) + "x" + std::to_string(size.y);
        SDL_SetWindowSize(device.Window(), size.x, size.y);
        ASSERT_EQ(device.OutputSize().x, size.x) << what;
        // A window pixel in logical pixels: how far a point may be from the mark it shows.
        const float pixel = 1.0f / std::min(float(size.x) / 540.0f, float(size.y) / 960.0f);
        for (SDL_FPoint mark : marks) {
            device.BeginFrame(kBlack, kBlack);
            SDL_SetRenderDrawColor(device.Renderer(), 255, 0, 0, 255);
            const SDL_FRect square{mark.x, mark.y, 16, 16};
            SDL_RenderFillRectF(device.Renderer(), &square);
            const Image frame = device.ReadPixels();
            device.EndFrame();
            // The top left red pixel: where the mark's corner is on the window (the corner, as
            // the software renderer rounds a rectangle's size apart from its place).
            int wx = frame.Width(), wy = frame.Height();
            for (int y = 0; y < frame.Height(); ++y)
                for (int x = 0; x < frame.Width(); ++x)
                    if (Near(frame.Pixel(x, y), kRed, 60)) wx = std::min(wx, x), wy = std::min(wy, y);
            ASSERT_LT(wx, frame.Width()) << what;
            const float cx = float(wx) + 0.5f, cy = float(wy) + 0.5f;  // that pixel's middle

            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            SDL_Event down{};
            down.type = SDL_MOUSEBUTTONDOWN;
            down.button.windowID = SDL_GetWindowID(device.Window());
            down.button.button = SDL_BUTTON_LEFT;
            down.button.x = wx;
            down.button.y = wy;
            SDL_PushEvent(&down);
            SDL_Event finger{};
            finger.type = SDL_FINGERDOWN;
            finger.tfinger.windowID = down.button.windowID;
            finger.tfinger.x = cx / float(size.x);
            finger.tfinger.y = cy / float(size.y);
            SDL_PushEvent(&finger);
            int seen = 0;
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_FINGERDOWN) continue;
                ++seen;
                const SDL_FPoint p = device.EventToLogical(e);
                const char* kind = e.type == SDL_MOUSEBUTTONDOWN ? " mouse" : " finger";
                const float rounding = e.type == SDL_MOUSEBUTTONDOWN ? 1.0f : 0.0f;
                EXPECT_NEAR(p.x, mark.x, pixel + rounding) << what << kind;
                EXPECT_NEAR(p.y, mark.y, pixel + rounding) << what << kind;
            }
            EXPECT_EQ(seen, 2) << what;
            // A window point that is not an event's goes through the letterbox once.
            const SDL_FPoint direct = device.WindowToLogical(cx, cy);
            EXPECT_NEAR(direct.x, mark.x, pixel) << what;
            EXPECT_NEAR(direct.y, mark.y, pixel) << what;
        }
    }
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
