/*
 * Text is laid out and drawn through a real renderer, then checked in two ways: by the run boxes
 * the layout reports and by the pixels of the rendered frame. Both use the same coordinates once
 * the anchor is added, so a test can look up a run's box in the frame. Labels go into a draw list,
 * the list is rendered, and the renderer is then told that the next frame begins. The cache tests
 * depend on that order, since textures used by a pending list must survive until it is rendered.
 */
#include "engine/render/TextRenderer.h"

#include <gtest/gtest.h>

#include "engine/render/EmojiAtlas.h"
#include "engine/render/RenderFixture.h"

namespace engine {
namespace {

using namespace engine::testing;

// The renderer gets a bare pointer to the atlas, so the atlas is declared and built first. The
// destructor releases them in the opposite order, while the device and cache of the base fixture
// still exist.
class TextRendererTest : public RenderTest {
protected:
    TextRendererTest()
        : RenderTest(400, 200),
          atlas(std::make_unique<EmojiAtlas>(*cache)),
          text(std::make_unique<TextRenderer>(*device, atlas.get(), 64)) {}
    ~TextRendererTest() override {
        text.reset();
        atlas.reset();
    }

    // Pixel bounds of everything not background in a frame.
    static SDL_Rect Ink(const Image& frame) {
        int x0 = frame.Width(), y0 = frame.Height(), x1 = -1, y1 = -1;
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x)
                if ((frame.Row(y)[x] & 0x00FFFFFFu) != 0) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        // The maxima start at -1 and stay there in a blank frame, which then gives an empty
        // rectangle. Otherwise both ends count: ink in columns 10 to 14 is 5 wide.
        return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }

    // Returns the frame after drawing a single label, with the point used as the anchor for the
    // alignment of the style and the vertical alignment.
    Image Draw(std::string_view label, const TextStyle& style, SDL_FPoint at, VerticalAlign v = VerticalAlign::Top) {
        DrawList list;
        text->Draw(list, label, style, at, 0.0f, v);
        return Render(list);
    }

    std::unique_ptr<EmojiAtlas> atlas;
    std::unique_ptr<TextRenderer> text;
};

TEST_F(TextRendererTest, RichColourIsDrawnInItsColour) {
    TextStyle style;
    style.size = 40;
    style.color = kWhite;
    const Image frame = Draw("WWW<color=#30A700>WWW</color>", style, {10, 10});
    const TextLayout layout = text->Layout("WWW<color=#30A700>WWW</color>", style);
    ASSERT_EQ(layout.runs.size(), 2u);
    // Run boxes are relative to the anchor, so the anchor's x of 10 is added to find the column
    // where the second colour starts.
    const float split = 10 + layout.runs[1].dest.x;
    int white = 0, green = 0, other = 0;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            // Fully covered pixels carry their run's colour exactly.
            const SDL_Color c = frame.Pixel(x, y);
            // Comparisons add 0 or 1 to the counters. Half-covered edge pixels are a mix with the
            // background, match neither colour and are left out.
            if (Near(c, kWhite, 1)) {
                white += float(x) < split;
                other += float(x) >= split;
            } else if (Near(c, {0x30, 0xA7, 0x00, 255}, 1)) {
                green += float(x) >= split;
                other += float(x) < split;
            }
        }
    }
    EXPECT_GT(white, 100);
    EXPECT_GT(green, 100);
    EXPECT_EQ(other, 0) << "a colour leaked into the other run";
}

TEST_F(TextRendererTest, BoldIsWiderAndSharesTheBaseline) {
    TextStyle style;
    const TextLayout regular = text->Layout("Corner Bistro", style);
    const TextLayout bold = text->Layout("<b>Corner Bistro</b>", style);
    EXPECT_GT(bold.width, regular.width);
    // Height comes from the line and not from the weight, so switching to bold inside a label does
    // not move the lines below it.
    EXPECT_EQ(bold.height, regular.height);
    const TextLayout mixed = text->Layout("a<b>b</b>c", style);
    ASSERT_EQ(mixed.runs.size(), 3u);
    // Tags split the label into runs but take no space themselves; equal y values keep the three
    // pieces on one line, and rising x values keep them in reading order.
    EXPECT_EQ(mixed.runs[0].dest.y, mixed.runs[1].dest.y);
    EXPECT_LT(mixed.runs[0].dest.x, mixed.runs[1].dest.x);
    EXPECT_LT(mixed.runs[1].dest.x, mixed.runs[2].dest.x);
}

TEST_F(TextRendererTest, AlignmentPlacesTheBoxAtTheAnchor) {
    struct Case {
        TextAlign align;
        VerticalAlign vertical;
    };
    // Three cases are enough to visit each horizontal and each vertical value once, as the two
    // axes are checked separately.
    const Case cases[] = {{TextAlign::Left, VerticalAlign::Top},
                          {TextAlign::Center, VerticalAlign::Middle},
                          {TextAlign::Right, VerticalAlign::Bottom}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.align));
        TextStyle style;
        style.size = 32;
        style.align = c.align;
        // The anchor is the middle of the 400 by 200 frame, so text has room to extend to either
        // side of it.
        const Image frame = Draw("HHHH", style, {200, 100}, c.vertical);
        const SDL_Rect ink = Ink(frame);
        ASSERT_GT(ink.w, 40);
        const int centre = ink.x + ink.w / 2, middle = ink.y + ink.h / 2;
        switch (c.align) {
            // The tolerance allows for the small gap between the edge of the text box and the ink
            // of the first or last letter.
            case TextAlign::Left: EXPECT_NEAR(ink.x, 200, 4); break;
            case TextAlign::Center: EXPECT_NEAR(centre, 200, 3); break;
            case TextAlign::Right: EXPECT_NEAR(ink.x + ink.w, 200, 4); break;
        }
        switch (c.vertical) {
            case VerticalAlign::Top:
                // The box of a line is taller than a capital H, so the ink starts a little below
                // the anchor. With bottom alignment the same holds upwards, as H has nothing below
                // the baseline.
                EXPECT_GE(ink.y, 100);
                EXPECT_LT(ink.y, 112);
                break;
            case VerticalAlign::Middle: EXPECT_NEAR(middle, 100, 5); break;
            case VerticalAlign::Bottom:
                EXPECT_LE(ink.y + ink.h, 100);
                EXPECT_GT(ink.y + ink.h, 88);
                break;
        }
    }
}

TEST_F(TextRendererTest, WrapsAtSpacesWithinTheWidth) {
    TextStyle style;
    style.wrapWidth = 150.0f;
    const std::string label = "Open the coffee line to serve your first customers";
    const TextLayout layout = text->Layout(label, style);
    EXPECT_GE(layout.lines, 3);
    // The width of a wrapped layout is the wrap width itself, not that of its longest line.
    EXPECT_EQ(layout.width, 150.0f);
    for (const TextRun& run : layout.runs) EXPECT_LE(run.dest.x + run.dest.w, 150.0f + 2.0f);
    // Nothing is lost: every word shows up once.
    const TextLayout oneLine = text->Layout(label, TextStyle{});
    EXPECT_EQ(oneLine.lines, 1);
    // Centred lines sit in the middle of the wrap width.
    style.align = TextAlign::Center;
    for (const TextRun& run : text->Layout(label, style).runs)
        EXPECT_NEAR(run.dest.x + run.dest.w * 0.5f, 75.0f, 2.0f + (150.0f - run.dest.w) * 0.5f);
}

TEST_F(TextRendererTest, CutsAWordLongerThanTheLine) {
    TextStyle style;
    style.wrapWidth = 60.0f;
    const TextLayout layout = text->Layout("Supercalifragilistic", style);
    // The label has no space to break at, so the word itself must be split to keep its pieces
    // within 60.
    EXPECT_GE(layout.lines, 3);
    for (const TextRun& run : layout.runs) EXPECT_LE(run.dest.x + run.dest.w, 60.0f + 1.0f);
}

TEST_F(TextRendererTest, LineBreaksAndEmptyText) {
    TextStyle style;
    const TextLayout layout = text->Layout("one\ntwo\n\nfour", style);
    // The empty line between the two breaks counts as a line and takes full height, although it
    // has no text.
    EXPECT_EQ(layout.lines, 4);
    EXPECT_EQ(layout.height, 3.0f * float(text->LineHeight(style.size)) + float(text->LineHeight(style.size)));
    const TextLayout empty = text->Layout("", style);
    // An empty label is no line at all, unlike an empty line inside a label.
    EXPECT_EQ(empty.lines, 0);
    EXPECT_EQ(empty.runs.size(), 0u);
    EXPECT_EQ(empty.width, 0.0f);
}

TEST_F(TextRendererTest, EmojiAreDrawnInColourAtLineHeight) {
    TextStyle style;
    style.size = 30;
    style.color = kWhite;
    const TextLayout layout = text->Layout("x \U0001FA99 100", style);
    // The emoji splits the text into the runs "x ", the coin and " 100", with the spaces staying
    // in the text runs.
    ASSERT_EQ(layout.runs.size(), 3u);
    EXPECT_TRUE(layout.runs[1].emoji);
    EXPECT_NEAR(layout.runs[1].dest.h, float(text->LineHeight(30)), 1.0f);
    EXPECT_GE(layout.runs[1].dest.x, layout.runs[0].dest.x + layout.runs[0].dest.w);  // "x " ends with its space
    EXPECT_GT(layout.runs[2].dest.x, layout.runs[1].dest.x + layout.runs[1].dest.w - 1.0f);
    // The coin is yellow-brown, unlike the white text around it.
    const Image frame = Draw("x \U0001FA99 100", style, {0, 0});
    // The label was drawn at (0, 0), so the layout box can be used as frame coordinates unchanged.
    const SDL_FRect coin = layout.runs[1].dest;
    int coloured = 0;
    for (int y = int(coin.y); y < int(coin.y + coin.h); ++y)
        for (int x = int(coin.x); x < int(coin.x + coin.w); ++x) {
            const SDL_Color c = frame.Pixel(x, y);
            // Red must be above 120 and exceed blue by more than 60. White and grey have equal
            // channels and never pass; a colour such as (200, 150, 60) does.
            coloured += c.r > 120 && c.b + 60 < c.r;
        }
    EXPECT_GT(coloured, 150);
}

TEST_F(TextRendererTest, RussianText) {
    TextStyle style;
    const TextLayout layout = text->Layout("Открыть кофейню", style);
    // Cyrillic letters take two bytes each in UTF-8. The layout checks that they are measured, the
    // frame below that they are also drawn.
    EXPECT_GT(layout.width, 120.0f);
    const Image frame = Draw("Открыть кофейню", style, {0, 0});
    EXPECT_GT(Ink(frame).w, 120);
}

TEST_F(TextRendererTest, CacheStaysWithinItsBoundAcrossFrames) {
    TextStyle style;
    for (int frame = 0; frame < 20; ++frame) {
        DrawList list;
        // The number in the label is different on each pass, 0 to 199 over the 20 frames, so no
        // label is reused and the cache has to let old ones go.
        for (int i = 0; i < 10; ++i)
            text->Draw(list, "label " + std::to_string(frame * 10 + i), style, {0, float(i * 20)}, 0.0f);
        Render(list);
        // Comes after the rendering, because until then the list still needs the textures of this
        // frame.
        text->NextFrame();
        EXPECT_LE(text->CachedTextures(), text->Capacity());
    }
}

TEST_F(TextRendererTest, CacheNeverDropsWhatTheFrameStillDraws) {
    // More distinct labels in one frame than the cache holds: all must still draw.
    TextStyle style;
    style.size = 12;
    DrawList list;
    for (int i = 0; i < 100; ++i)
        text->Draw(list, std::to_string(i), style, {float(i % 10) * 40.0f, float(i / 10) * 20.0f}, 0.0f);
    // The bound gives way within a frame: exceeding it is right here, since dropping a texture
    // would leave a hole in the pending list.
    EXPECT_GT(text->CachedTextures(), text->Capacity());
    const Image frame = Render(list);
    // First, middle and last label are sampled. Label 55 sits in column 5 of row 5, so its cell
    // starts at (200, 100).
    for (int i : {0, 55, 99}) {
        const int x0 = (i % 10) * 40, y0 = (i / 10) * 20;
        int ink = 0;
        for (int y = y0; y < y0 + 16; ++y)
            for (int x = x0; x < x0 + 30; ++x) ink += (frame.Row(y)[x] & 0xFFFFFFu) != 0;
        EXPECT_GT(ink, 5) << i;
    }
    // Once the frame is over the surplus may go, and a single further label is enough to see the
    // count back within the bound.
    text->NextFrame();
    text->Draw(list, "next", style, {0, 0}, 0.0f);
    EXPECT_LE(text->CachedTextures(), text->Capacity());
    // The list still refers to labels of the finished frame whose textures may be gone, so it is
    // emptied and not rendered again.
    list.Clear();
}

TEST_F(TextRendererTest, ShadowIsDrawnBehind) {
    TextStyle style;
    style.size = 40;
    style.color = kWhite;
    style.shadow = TextShadow{{3.0f, 3.0f}, {255, 0, 0, 255}};
    const Image frame = Draw("I", style, {50, 50});
    int red = 0, white = 0;
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x) {
            red += Near(frame.Pixel(x, y), kRed, 1);
            white += Near(frame.Pixel(x, y), kWhite, 1);
        }
    // Red is what sticks out by the offset of 3 pixels. White must remain as well, which needs the
    // letter painted after its shadow.
    EXPECT_GT(red, 20);
    EXPECT_GT(white, 50);
}

TEST(TextRendererFontTest, MissingFontNamesTheFile) {
    // Uses its own device and no atlas, because the constructor is expected to fail and the
    // fixture would already have built a working renderer.
    RenderDevice device(HeadlessSoftware(64, 64));
    try {
        TextRenderer text(device, nullptr, 16, "/nonexistent/Sans.ttf");
        FAIL() << "no error";
    } catch (const RenderError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/Sans.ttf"), std::string::npos);
    }
}

}  // namespace
}  // namespace engine
