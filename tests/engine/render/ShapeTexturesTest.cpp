/*
 * Shapes are drawn into images in memory and single pixels are read back to check size, colour and
 * coverage. The image tests call the drawing functions directly, with sample points well inside a
 * region where the colour must match exactly, and points at an edge where only bounds are checked.
 * Sizes that cannot be drawn must end in a RenderError. The last test goes through the sprite
 * cache of the render fixture and checks the nine-slice insets a registered shape carries.
 */
#include "engine/render/ShapeTextures.h"

#include <gtest/gtest.h>

#include "engine/render/RenderFixture.h"

namespace engine {
namespace {

using namespace engine::testing;

TEST(ShapeTexturesTest, PanelHasRoundCornersBorderAndShadow) {
    PanelStyle style;
    style.width = 100;
    style.height = 60;
    style.radius = 16.0f;
    style.fill = {250, 240, 220, 255};
    style.border = {120, 60, 20, 255};
    style.borderWidth = 4.0f;
    style.shadowColor = {0, 0, 0, 200};
    style.shadowBlur = 6.0f;
    style.shadowOffset = {0.0f, 4.0f};
    const Image image = ShapeTextures::Panel(style);
    const Insets out = ShapeTextures::PanelOutset(style);
    EXPECT_EQ(image.Width(), 100 + out.left + out.right);
    EXPECT_EQ(image.Height(), 60 + out.top + out.bottom);
    EXPECT_GT(out.bottom, out.top);  // the shadow falls downwards
    // The image is larger than the body by the outset, so body coordinates must be shifted by the
    // left and top outset before sampling.
    const int bx = out.left, by = out.top;
    EXPECT_TRUE(Near(image.Pixel(bx + 50, by + 30), style.fill, 0));
    EXPECT_TRUE(Near(image.Pixel(bx + 50, by + 1), style.border, 0));
    EXPECT_TRUE(Near(image.Pixel(bx + 1, by + 30), style.border, 0));
    // The body's corner pixel lies outside the rounding: only shadow there, never the fill.
    const SDL_Color corner = image.Pixel(bx, by);
    // At full strength the shadow has alpha 200, so the blurred corner stays below it. Red under
    // 100 rules out the border (120) as well as the fill (250).
    EXPECT_LT(corner.a, 200);
    EXPECT_LT(corner.r, 100);
    // Below the body the shadow shows, fading outwards.
    const SDL_Color below = image.Pixel(bx + 50, by + 62), further = image.Pixel(bx + 50, by + 67);
    // The body ends at row 60 and the shadow is shifted down by 4, so its unblurred edge lies at
    // row 64. Row 62 is inside that edge, row 67 is 3 pixels past it.
    EXPECT_GT(below.a, 60);
    EXPECT_LT(further.a, below.a);
    EXPECT_EQ(image.Pixel(image.Width() - 1, 0).a, 0);
}

TEST(ShapeTexturesTest, VerticalFillGradient) {
    PanelStyle style;
    style.width = 40;
    style.height = 100;
    style.radius = 4.0f;
    style.fill = {255, 0, 0, 255};
    style.fillBottom = SDL_Color{0, 0, 255, 255};
    const Image image = ShapeTextures::Panel(style);
    // The 1 skips the margin around the body that holds its smoothed edge.
    const int x = 1 + 20;
    EXPECT_GT(image.Pixel(x, 1 + 2).r, 240);
    EXPECT_GT(image.Pixel(x, 1 + 97).b, 240);
    // A linear blend is half way at row 50 of 100, so red has dropped from 255 to about 127.
    EXPECT_NEAR(image.Pixel(x, 1 + 50).r, 127, 4);
}

TEST(ShapeTexturesTest, ProgressRingFillsClockwiseFromTheTop) {
    const SDL_Color on{40, 200, 60, 255}, off{60, 60, 60, 255};
    const Image quarter = ShapeTextures::ProgressRing(100, 12.0f, 0.25f, on, off);
    const int r = 50, mid = 50 - 7;  // a point in the middle of the band
    // Zero degrees is the top and angles grow clockwise, hence sine for x and a subtracted cosine
    // for y. For 45 degrees both offsets are 43 * 0.707, rounded to 30, which gives pixel (80,
    // 20).
    auto at = [&](const Image& img, float degreesClockwise) {
        const float a = degreesClockwise * 3.14159265f / 180.0f;
        return img.Pixel(r + int(std::round(std::sin(a) * mid)), r - int(std::round(std::cos(a) * mid)));
    };
    // A quarter covers 0 to 90 degrees. The sample at 135 would be lit if the ring started at the
    // right, the one at 315 if it ran counterclockwise.
    EXPECT_TRUE(Near(at(quarter, 45), on, 0));
    EXPECT_TRUE(Near(at(quarter, 135), off, 0));
    EXPECT_TRUE(Near(at(quarter, 315), off, 0));
    EXPECT_EQ(quarter.Pixel(50, 50).a, 0);  // the hole
    EXPECT_EQ(quarter.Pixel(0, 0).a, 0);    // outside
    const Image full = ShapeTextures::ProgressRing(100, 12.0f, 1.0f, on, off);
    const Image none = ShapeTextures::ProgressRing(100, 12.0f, 0.0f, on, off);
    // The angles 10 and 350 lie on both sides of the seam at the top, where an off-by-one in the
    // sweep would show first.
    for (float deg : {10.0f, 100.0f, 200.0f, 350.0f}) {
        EXPECT_TRUE(Near(at(full, deg), on, 0));
        EXPECT_TRUE(Near(at(none, deg), off, 0));
    }
}

TEST(ShapeTexturesTest, CircleCheckerAndGradients) {
    const Image circle = ShapeTextures::Circle(40, kRed, kBlue, 3.0f);
    EXPECT_TRUE(Near(circle.Pixel(20, 20), kRed, 0));
    EXPECT_TRUE(Near(circle.Pixel(20, 1), kBlue, 0));
    EXPECT_EQ(circle.Pixel(1, 1).a, 0);
    // Smooth rim: some pixels are partly covered.
    int partial = 0;
    for (int x = 0; x < 40; ++x) partial += circle.Pixel(x, 5).a > 0 && circle.Pixel(x, 5).a < 255;
    EXPECT_GT(partial, 0);

    CheckerStyle floor;
    floor.width = 100;
    floor.height = 100;
    floor.tile = 20.0f;
    const Image checker = ShapeTextures::Checker(floor);
    // With tiles of 20 the samples fall in cells (0,0), (1,0) and (1,1): colours alternate along a
    // row and repeat on the diagonal.
    EXPECT_TRUE(Near(checker.Pixel(10, 10), floor.a, 0));
    EXPECT_TRUE(Near(checker.Pixel(30, 10), floor.b, 0));
    EXPECT_TRUE(Near(checker.Pixel(30, 30), floor.a, 0));

    const Image vertical = ShapeTextures::Gradient(8, 100, kWhite, kBlack, GradientKind::Vertical);
    EXPECT_GT(vertical.Pixel(4, 0).r, 250);
    EXPECT_LT(vertical.Pixel(4, 99).r, 5);
    const Image radial = ShapeTextures::Gradient(100, 60, {0, 0, 0, 200}, {0, 0, 0, 0}, GradientKind::Radial);
    EXPECT_GT(radial.Pixel(50, 30).a, 190);
    EXPECT_EQ(radial.Pixel(0, 0).a, 0);
    EXPECT_EQ(radial.Pixel(99, 30).a, 0);
}

TEST(ShapeTexturesTest, RejectsUnusableSizes) {
    PanelStyle bad;
    bad.width = 0;
    EXPECT_THROW(ShapeTextures::Panel(bad), RenderError);
    EXPECT_THROW(ShapeTextures::Circle(-4, kRed), RenderError);
    CheckerStyle floor;
    floor.tile = 0.0f;
    EXPECT_THROW(ShapeTextures::Checker(floor), RenderError);
}

class ShapeSpritesTest : public RenderTest {
protected:
    ShapeSpritesTest() : RenderTest(64, 64) {}
};

TEST_F(ShapeSpritesTest, RegisteredShapesCarryNineSliceInsets) {
    PanelStyle style;
    style.width = 48;
    style.height = 48;
    style.radius = 12.0f;
    style.shadowColor = {0, 0, 0, 100};
    style.shadowBlur = 4.0f;
    const Sprite& panel = ShapeTextures::AddPanel(*cache, "UI/panel", style);
    // Comparing addresses shows that the returned reference is the cached sprite itself, not a
    // copy.
    EXPECT_EQ(&cache->GetSprite("UI/panel"), &panel);
    EXPECT_EQ(panel.outset, ShapeTextures::PanelOutset(style));
    // The inset is the radius of 12 plus one smoothed pixel, counted from the image edge and so on
    // top of the outset.
    EXPECT_EQ(panel.border.left, panel.outset.left + 13);
    const Sprite& bar = ShapeTextures::AddBar(*cache, "UI/bar", 40, 16, kGreen);
    EXPECT_EQ(bar.border.left, 1 + 9);  // radius 8 plus the smoothed pixel
    // An inset of 9, as at the sides, would need 18 of the 16 rows. With 7 above and 7 below, 2
    // rows remain.
    EXPECT_EQ(bar.border.top, 1 + 7);   // two rows in the middle stay free to stretch
}

}  // namespace
}  // namespace engine
