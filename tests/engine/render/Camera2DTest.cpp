/*
 * Checks the camera's conversion between world units, with y up, and screen pixels, with y down.
 * Known points fix the scale and the direction of the axes, and round trips then show that the two
 * conversions undo each other. The last test covers sizes that would leave no view to map.
 */
#include "engine/render/Camera2D.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

TEST(Camera2DTest, MapsTheViewToTheScreen) {
    // The orthographic size is half the visible height, so 960 pixels cover 10 units, or 96 per
    // unit. The width follows: 540 / 96 = 5.625 units, half of it on each side of x 2.
    const Camera2D camera(5.0f, {2.0f, -3.0f}, 540.0f, 960.0f);
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 96.0f);
    struct Case {
        SDL_FPoint world, screen;
    };
    const Case cases[] = {
        {{2.0f, -3.0f}, {270.0f, 480.0f}},                    // the camera's position is the screen centre
        {{2.0f, 2.0f}, {270.0f, 0.0f}},                       // orthographic size up: the top edge
        {{2.0f, -8.0f}, {270.0f, 960.0f}},                    // and down: the bottom edge
        {{2.0f + 540.0f / 192.0f, -3.0f}, {540.0f, 480.0f}},  // the right edge, from the aspect
        {{3.0f, -2.0f}, {366.0f, 384.0f}},                    // y up in the world is y down on screen
    };
    for (const Case& c : cases) {
        const SDL_FPoint s = camera.WorldToScreen(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
    }
    // In world space the rectangle's y is the bottom edge, -3 - 5 = -8, and its height extends
    // upwards, unlike a screen rectangle.
    const SDL_FRect visible = camera.VisibleWorld();
    EXPECT_NEAR(visible.x, 2.0f - 2.8125f, 1e-5f);
    EXPECT_NEAR(visible.y, -8.0f, 1e-5f);
    EXPECT_NEAR(visible.w, 5.625f, 1e-5f);
    EXPECT_NEAR(visible.h, 10.0f, 1e-5f);
}

TEST(Camera2DTest, WorldScreenWorldRoundTrip) {
    const Camera2D cameras[] = {Camera2D(5.0f, {0.0f, 0.0f}), Camera2D(0.75f, {-12.5f, 40.0f}, 540.0f, 960.0f),
                                Camera2D(30.0f, {3.0f, 3.0f}, 1080.0f, 1920.0f)};
    const SDL_FPoint points[] = {{0.0f, 0.0f}, {1.25f, -7.5f}, {-100.0f, 3.0f}, {0.001f, 999.0f}};
    for (const Camera2D& camera : cameras) {
        for (const SDL_FPoint& p : points) {
            const SDL_FPoint back = camera.ScreenToWorld(camera.WorldToScreen(p));
            // The allowed error grows with the coordinate, since floats lose absolute precision as
            // values get larger: near 0 it is 0.001, at 999 about 1.
            EXPECT_NEAR(back.x, p.x, 1e-3f * (1.0f + std::abs(p.x)));
            EXPECT_NEAR(back.y, p.y, 1e-3f * (1.0f + std::abs(p.y)));
        }
        const SDL_FPoint screen{123.0f, 456.0f};
        const SDL_FPoint again = camera.WorldToScreen(camera.ScreenToWorld(screen));
        EXPECT_NEAR(again.x, screen.x, 1e-2f);
        EXPECT_NEAR(again.y, screen.y, 1e-2f);
    }
}

TEST(Camera2DTest, RejectsDegenerateViews) {
    // A default camera has size 5, which the last check relies on to show that a refused value
    // leaves the old one in place.
    Camera2D camera;
    EXPECT_THROW(camera.SetOrthographicSize(0.0f), std::invalid_argument);
    EXPECT_THROW(camera.SetOrthographicSize(-1.0f), std::invalid_argument);
    EXPECT_THROW(camera.SetViewport(0.0f, 960.0f), std::invalid_argument);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 5.0f);  // unchanged after a refusal
}

}  // namespace
}  // namespace engine
