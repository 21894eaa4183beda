// A label's text shrinks to fit its box, down to the minimum size, then wraps; it is never drawn
// outside the box, and the choice is only made again when the text, size or box change.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/render/RenderFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using engine::testing::HeadlessSoftware;

// Asks labels to fit their text into boxes of given sizes and checks the chosen font size, the
// measured extent and whether the text fits at all, then renders one caption and counts its
// pixels. The fixture owns a headless software graphics object: its text service does the
// measuring for Fit, and its device supplies the pixels for the drawing test.
class TextFitTest : public ::testing::Test {
protected:
    TextFitTest() : graphics(HeadlessSoftware()) {}

    Graphics graphics;
};

TEST_F(TextFitTest, ShrinksWithinItsMinimumThenWrapsElseSaysItDoesNotFit) {
    struct Case {
        const char* what;
        const char* text;
        Vec2 box;
        bool wrap;
        bool fits;
        bool atOwnSize;
        bool severalLines;
    };
    const Case cases[] = {
        {"short enough", "Level 5", {120, 30}, false, true, true, false},
        {"a little too wide", "Улучшить", {80, 22}, false, true, false, false},
        {"too wide for one line even small, tall enough for two",
         "Production time",
         {70, 60},
         false,
         true,
         false,
         true},
        {"a wrapping label that fits wraps at its own size", "one two three four", {120, 80}, true, true, true, true},
        {"a word too long for the box is not cut", "Производительность", {60, 80}, true, false, false, false},
        {"too long, too low", "A much longer caption than the box", {60, 20}, false, false, false, false},
        {"a box too low for the font", "Ok", {60, 8}, false, false, false, false},
    };
    for (const Case& c : cases) {
        // A new label for each case, so that no fit kept from the previous one can answer for it.
        Text label;
        label.setText(c.text);
        label.setFontSize(20);
        label.setWrap(c.wrap);
        const TextFit fit = label.Fit(graphics.text(), c.box, 1.0f);
        EXPECT_EQ(fit.fits, c.fits) << c.what;
        EXPECT_EQ(fit.size == 20, c.atOwnSize) << c.what << ": size " << fit.size;
        if (c.fits) {
            // One line is about as high as the font, so a height above one and a half times the
            // size means the text was wrapped.
            EXPECT_EQ(fit.height > 1.5f * static_cast<float>(fit.size), c.severalLines)
                << c.what << ": height " << fit.height;
            EXPECT_GE(fit.size, 12) << c.what << ": no smaller than 60 % of 20";
            EXPECT_LE(fit.width, c.box.x + 0.5f) << c.what;
            EXPECT_LE(fit.height, c.box.y + 0.5f) << c.what;
        } else if (fit.width <= c.box.x + 0.5f && fit.height <= c.box.y + 0.5f) {
            // A failed fit may still report an extent inside the box, but then the size must have
            // gone below 12, the smallest that counts as fitting.
            EXPECT_LT(fit.size, 12) << c.what << ": inside the box only below the minimum";
        }
    }
}

TEST_F(TextFitTest, TheAuthoredMinimumAndTheSwitchAreKept) {
    Text label;
    label.setText("Улучшить");
    label.setFontSize(20);
    label.setMinFontSize(19);
    EXPECT_FALSE(label.Fit(graphics.text(), {80, 22}, 1.0f).fits) << "19 is still too wide";
    // Text, size and box are the same as in the call before, so a kept result would still say no;
    // the new minimum has to cause another fit.
    label.setMinFontSize(0);
    EXPECT_TRUE(label.Fit(graphics.text(), {80, 22}, 1.0f).fits) << "the minimum changed: fitted again";
    label.setBestFit(false);
    const TextFit off = label.Fit(graphics.text(), {80, 22}, 1.0f);
    EXPECT_FALSE(off.fits);
    EXPECT_EQ(off.size, 20);
    // Canvas units to pixels: twice the pixels per unit, twice the size, the same fit.
    label.setBestFit(true);
    label.setText("Level");
    // The box is given in canvas units and the resulting size in pixels: 20 × 2 = 40.
    EXPECT_EQ(label.Fit(graphics.text(), {80, 30}, 2.0f).size, 40);
}

// Drawn: the ink of a too-long caption stays inside its box, which sits in the middle of a
// 540×960 screen.
TEST_F(TextFitTest, AnOverlongCaptionIsDrawnInsideItsBox) {
    Engine eng;
    eng.setGraphics(&graphics);
    eng.CreateObject("Camera").AddComponent<Camera>();
    GameObject& canvas = eng.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& o = eng.CreateObject("Caption", &canvas);
    auto& r = o.AddComponent<RectTransform>();
    r.setSizeDelta({100, 30});
    auto& label = o.AddComponent<Text>();
    label.setFontSize(24);
    label.setWrap(false);
    label.setColor({1, 1, 1, 1});
    auto draw = [&](const char* text) {
        label.setText(text);
        SceneRenderer::RenderFrame(eng, graphics);
        // The pixels are read before EndFrame closes the frame.
        Image frame = graphics.device().ReadPixels();
        graphics.device().EndFrame();
        return frame;
    };
    // The frame without text is the background, and a pixel that differs from it counts as ink.
    const Image empty = draw("");
    const Image frame = draw("Улучшить всё");
    eng.Quit();
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x) {
            if (frame.Row(y)[x] == empty.Row(y)[x]) continue;
            (x >= 220 && x < 320 && y >= 465 && y < 495 ? inside : outside) += 1;
        }
    // Without this check a caption that was not drawn at all would pass the next one.
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace engine
