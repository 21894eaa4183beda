/*
 * Renders small scenes into a 200 by 200 target and reads single pixels back to check depth order,
 * culling, texture grouping, placement, tint, slicing, partial fills and mip choice. A test fills
 * a DrawList, passes it to the fixture's Render and samples the Image that comes back. Several
 * also read lastStats, which describes the latest Render, so a test comparing two renders copies
 * it in between. Sample points are chosen a few pixels away from edges, so that edge rounding does
 * not decide a result.
 */
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/render/ShapeTextures.h"
#include "engine/render/RenderFixture.h"

namespace engine {
namespace {

using namespace engine::testing;

class DrawListTest : public RenderTest {
protected:
    DrawListTest() : RenderTest(200, 200) {}

    // The position is the centre, because the sprites drawn through this helper keep a centred
    // pivot: At(100, 100, z) covers 80..120 on both axes. The space stays at its default, which
    // these tests use as screen pixels with y pointing down.
    SpriteDraw At(float x, float y, float z, float size = 40.0f) {
        SpriteDraw d;
        d.position = {x, y};
        d.size = {size, size};
        d.z = z;
        return d;
    }
};

// The expected colour is that of the overlap. Depth belongs to the colour and not to the
// submission slot, so flipping redFirst alone must not change the result unless the depths are
// equal.
struct DepthCase {
    const char* name;
    float redZ, blueZ;
    bool redFirst;  // submission order
    SDL_Color expected;
};

TEST_F(DrawListTest, SmallerZIsDrawnOnTop) {
    const DepthCase cases[] = {
        {"blue nearer, submitted last", 1.0f, 0.0f, true, kBlue},
        {"blue nearer, submitted first", 1.0f, 0.0f, false, kBlue},
        {"red nearer, submitted first", -2.0f, 3.0f, true, kRed},
        {"red nearer, submitted last", -2.0f, 3.0f, false, kRed},
        {"negative depths", -0.05f, -1.0f, true, kBlue},
        {"equal depth: later submission on top", 0.5f, 0.5f, true, kBlue},
        {"equal depth: later submission on top (reversed)", 0.5f, 0.5f, false, kRed},
    };
    const Sprite& red = Solid("red", kRed);
    const Sprite& blue = Solid("blue", kBlue);
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        // Both branches place the squares identically and differ only in submission order. With
        // 1.0 against 0.0 blue wins both ways; with 0.5 against 0.5 the one added last wins.
        if (c.redFirst) {
            list.AddSprite(red, At(100, 100, c.redZ));
            list.AddSprite(blue, At(110, 110, c.blueZ));
        } else {
            list.AddSprite(blue, At(110, 110, c.blueZ));
            list.AddSprite(red, At(100, 100, c.redZ));
        }
        const Image frame = Render(list);
        // Red covers 80..120 and blue 90..130, so (105, 105) lies in the shared area 90..120, (85,
        // 85) in red alone and (125, 125) in blue alone.
        EXPECT_TRUE(Near(frame.Pixel(105, 105), c.expected)) << Describe(frame.Pixel(105, 105));
        // Parts that do not overlap show either colour.
        EXPECT_TRUE(Near(frame.Pixel(85, 85), kRed));
        EXPECT_TRUE(Near(frame.Pixel(125, 125), kBlue));
    }
}

TEST_F(DrawListTest, EqualDepthKeepsSubmissionOrderAmongMany) {
    // A stack of ten same-depth squares, each shifted by 4 px: every one must cover its
    // predecessor, also when other depths are mixed in before and after.
    const Sprite& red = Solid("red", kRed);
    const Sprite& blue = Solid("blue", kBlue);
    DrawList list;
    // The farthest item goes in first and the nearest last, bracketing the run of equal depths in
    // the sorted order. Both are 10 px squares in the corners, clear of the sampled row.
    list.AddSprite(red, At(20, 20, 9.0f, 10));
    for (int i = 0; i < 10; ++i) list.AddSprite(i % 2 ? blue : red, At(60.0f + 4.0f * float(i), 100, 1.0f));
    list.AddSprite(blue, At(180, 180, -9.0f, 10));
    const Image frame = Render(list);
    for (int i = 0; i < 10; ++i) {
        // Square i spans 40+4i..80+4i; its 4 px strip before square i+1 starts shows only if
        // it covers every earlier square.
        const int x = 42 + 4 * i;
        SCOPED_TRACE(i);
        // For i = 3 the sample is x = 54. Squares 0 to 3 all cover it and square 4 starts at 56,
        // so it must show square 3's blue; the alternating colours reveal a wrong neighbour on
        // top.
        EXPECT_TRUE(Near(frame.Pixel(x, 100), i % 2 ? kBlue : kRed)) << Describe(frame.Pixel(x, 100));
    }
}

TEST_F(DrawListTest, RegroupingByTextureKeepsThePictureAndSavesSwitches) {
    // Four names give four textures to group. The half-transparent one makes blending order
    // visible: swapping it with an overlapping neighbour changes the mixed colour.
    const Sprite* sprites[] = {&Solid("a", kRed), &Solid("b", kGreen), &Solid("c", kBlue),
                               &Solid("d", {255, 255, 0, 128})};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> pos(0.0f, 200.0f), size(4.0f, 30.0f);
    // Only five depths for 300 draws give about 60 draws per depth, so there are plenty of ties in
    // which grouping may reorder items.
    std::uniform_int_distribution<int> pick(0, 3), depth(0, 4);
    struct Draw {
        int sprite;
        SpriteDraw d;
    };
    // The scene is generated once and stored, so both renders replay identical input instead of
    // taking new numbers from the generator.
    std::vector<Draw> draws;
    for (int i = 0; i < 300; ++i) {
        SpriteDraw d = At(pos(random), pos(random), float(depth(random)), size(random));
        // Every seventh draw, 43 of the 300, is turned by 30 degrees. Its corners reach outside
        // the unrotated rectangle, which the overlap decision has to allow for if the picture is
        // to stay the same.
        d.rotation = i % 7 == 0 ? 30.0f : 0.0f;
        draws.push_back({pick(random), d});
    }
    auto render = [&](bool batching) {
        DrawList list;
        list.SetBatching(batching);
        for (const Draw& draw : draws) list.AddSprite(*sprites[draw.sprite], draw.d);
        // An untextured, translucent item at depth 2 ties with the sprites of that depth. Being
        // added last, it must stay above all of them in both modes.
        list.AddRect({50, 50, 30, 30}, {0, 0, 0, 100}, 2.0f);
        return Render(list);
    };
    const Image plain = render(false);
    // Copied here because the second render replaces lastStats.
    const FlushStats plainStats = lastStats;
    const Image grouped = render(true);
    const FlushStats groupedStats = lastStats;
    int differing = 0;
    // Whole pixel words are compared without tolerance: regrouping may change the order of work
    // but not a single pixel.
    for (int y = 0; y < plain.Height(); ++y)
        for (int x = 0; x < plain.Width(); ++x) differing += plain.Row(y)[x] != grouped.Row(y)[x];
    EXPECT_EQ(differing, 0);
    // Equal drawn counts show that the lower batch count comes from grouping and not from dropping
    // items.
    EXPECT_EQ(plainStats.drawn, groupedStats.drawn);
    EXPECT_LT(groupedStats.batches, plainStats.batches);
}

// All items share depth 0, so only overlap limits regrouping. Moving a sprite to an earlier group
// is allowed only if it passes nothing it touches.
TEST_F(DrawListTest, RegroupsOnlyAcrossItemsItDoesNotOverlap) {
    const Sprite& a = Solid("a", kRed);
    const Sprite& b = Solid("b", kBlue);
    {
        DrawList list;  // a, b, a side by side: the second a can join the first
        list.AddSprite(a, At(30, 30, 0, 20));
        list.AddSprite(b, At(100, 30, 0, 20));
        list.AddSprite(a, At(170, 30, 0, 20));
        Render(list);
        // The squares cover x 20..40, 90..110 and 160..180. Nothing touches, so the two a sprites
        // form one batch and b the other.
        EXPECT_EQ(lastStats.batches, 2);
    }
    {
        DrawList list;  // the second a overlaps b, so it must stay after it
        list.AddSprite(a, At(30, 30, 0, 20));
        list.AddSprite(b, At(100, 30, 0, 20));
        list.AddSprite(a, At(110, 30, 0, 20));
        const Image frame = Render(list);
        // Here the second a covers 100..120 and b covers 90..110. Joining the first a would slide
        // it under b, so three batches remain, and x = 105 in the shared strip must be red.
        EXPECT_EQ(lastStats.batches, 3);
        EXPECT_TRUE(Near(frame.Pixel(105, 30), kRed));
    }
}

TEST_F(DrawListTest, CullsWhatCannotBeSeen) {
    const Sprite& a = Solid("a", kRed);
    DrawList list;
    list.AddSprite(a, At(100, 100, 0));
    // With size 40 this covers x -120..-80, wholly outside the target, and the next one covers y
    // 380..420 against a height of 200.
    list.AddSprite(a, At(-100, 100, 0));  // left of the screen
    list.AddSprite(a, At(100, 400, 0));   // below it
    SpriteDraw invisible = At(50, 50, 0);
    // Full transparency is a separate reason for culling: this sprite lies on the screen but its
    // tint leaves nothing to blend.
    invisible.tint.a = 0;
    list.AddSprite(a, invisible);
    Render(list);
    // Culled items still count as submitted, so 4 submitted splits into 1 drawn and 3 culled.
    EXPECT_EQ(lastStats.submitted, 4);
    EXPECT_EQ(lastStats.drawn, 1);
    EXPECT_EQ(lastStats.culled, 3);
}

TEST_F(DrawListTest, PivotFlipAndRotation) {
    // A 20×40 sprite: top half red, bottom half blue, pivot at its feet.
    Image image(20, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x) image.SetPixel(x, y, y < 20 ? kRed : kBlue);
    cache->AddTexture("tall", Texture::FromImage(*device, image));
    // Taken as a copy, so setting the pivot below affects only this test's sprite and not the
    // cached one.
    Sprite tall = cache->GetSprite("tall");
    // The pivot is a fraction of the sprite's size with y running downward, so (0.5, 1) is the
    // middle of the bottom edge. That point lands on the draw position and stays fixed under flips
    // and rotation.
    tall.pivot = {0.5f, 1.0f};

    {
        DrawList list;
        SpriteDraw d;
        // No size is set, so the sprite keeps its natural 20 by 40 and covers x 90..110, y
        // 60..100: red down to 80, blue below.
        d.position = {100, 100};
        list.AddSprite(tall, d);
        const Image frame = Render(list);
        EXPECT_TRUE(Near(frame.Pixel(100, 95), kBlue));    // just above the feet
        EXPECT_TRUE(Near(frame.Pixel(100, 65), kRed));     // near the head
        EXPECT_TRUE(Near(frame.Pixel(100, 105), kBlack));  // nothing below the feet
    }
    {
        DrawList list;  // flipped vertically about the feet: hangs down, head at the bottom
        SpriteDraw d;
        d.position = {100, 100};
        // Mirroring about the pivot moves the sprite to y 100..140, with blue at 100..120 and red
        // at 120..140. A flip about the sprite's own centre would have left it above the feet.
        d.flipY = true;
        list.AddSprite(tall, d);
        const Image frame = Render(list);
        EXPECT_TRUE(Near(frame.Pixel(100, 105), kBlue));
        EXPECT_TRUE(Near(frame.Pixel(100, 135), kRed));
        EXPECT_TRUE(Near(frame.Pixel(100, 95), kBlack));
    }
    {
        DrawList list;  // 90° counter-clockwise about the feet: the head points left
        SpriteDraw d;
        d.position = {100, 100};
        // Up turns into left, so the sprite covers x 60..100, y 90..110: blue next to the pivot,
        // red from 60 to 80. A clockwise turn would have lit x = 130 instead.
        d.rotation = 90.0f;
        list.AddSprite(tall, d);
        const Image frame = Render(list);
        EXPECT_TRUE(Near(frame.Pixel(95, 100), kBlue)) << Describe(frame.Pixel(95, 100));
        EXPECT_TRUE(Near(frame.Pixel(65, 100), kRed)) << Describe(frame.Pixel(65, 100));
        EXPECT_TRUE(Near(frame.Pixel(130, 100), kBlack));
    }
}

TEST_F(DrawListTest, WorldSpaceGoesThroughTheCamera) {
    const Sprite& a = Solid("a", kRed, 100, 100);  // 1×1 world units at 100 px per unit
    DrawList list;
    // 200 px tall view of 4 units: 50 px per unit, camera centred on (10, 20).
    list.SetCamera(Camera2D(2.0f, {10.0f, 20.0f}, 200.0f, 200.0f));
    SpriteDraw d;
    d.space = DrawSpace::World;
    // World y points up and screen y down: x = 100 + (11 - 10) * 50 = 150 and y = 100 - (21 - 20)
    // * 50 = 50.
    d.position = {11.0f, 21.0f};  // one unit right and up: screen (150, 50)
    list.AddSprite(a, d);
    // In world space the rectangle's origin is its bottom-left corner and the height grows upward,
    // whereas the screen rectangles in these tests start at the top left.
    list.AddRect({9.0f, 18.0f, 1.0f, 0.5f}, kGreen, 0.0f,
                 DrawSpace::World);  // bottom-left (9, 18): screen x 50..100, y 175..200
    const Image frame = Render(list);
    EXPECT_TRUE(Near(frame.Pixel(150, 50), kRed));
    EXPECT_TRUE(Near(frame.Pixel(130, 30), kRed));  // half a unit = 25 px around the centre
    // One unit is 50 px, so the sprite covers x 125..175, and 120 is just outside its left edge.
    EXPECT_TRUE(Near(frame.Pixel(120, 50), kBlack));
    EXPECT_TRUE(Near(frame.Pixel(75, 190), kGreen));
    EXPECT_TRUE(Near(frame.Pixel(75, 170), kBlack));
}

TEST_F(DrawListTest, TintMultipliesColourAndAlpha) {
    const Sprite& white = Solid("white", kWhite);
    DrawList list;
    SpriteDraw d = At(50, 50, 0);
    // Each channel is scaled by tint / 255, so on a white sprite the tint itself appears.
    d.tint = {255, 128, 0, 255};
    list.AddSprite(white, d);
    SpriteDraw half = At(150, 150, 0);
    half.tint = {255, 255, 255, 128};
    list.AddSprite(white, half);
    const Image frame = Render(list);
    EXPECT_TRUE(Near(frame.Pixel(50, 50), {255, 128, 0, 255}));
    // White at alpha 128 over black gives 255 * 128 / 255 = 128 per channel, while the target
    // stays opaque. The tolerance of 3 leaves room for rounding in the blend.
    EXPECT_TRUE(Near(frame.Pixel(150, 150), {128, 128, 128, 255}, 3)) << Describe(frame.Pixel(150, 150));
}

TEST_F(DrawListTest, NineSliceKeepsCornersAndOutset) {
    PanelStyle style;
    style.width = 40;
    style.height = 40;
    style.radius = 10.0f;
    style.fill = kWhite;
    style.border = kRed;
    style.borderWidth = 3.0f;
    style.shadowColor = {0, 0, 255, 255};
    style.shadowBlur = 0.0f;
    style.shadowOffset = {0.0f, 6.0f};
    const Sprite& panel = ShapeTextures::AddPanel(*cache, "panel", style);
    DrawList list;
    // The rectangle describes the panel's body, x 20..180 and y 20..120. The shadow is drawn
    // outside it, so the texture's extra margin must not shrink the body.
    list.AddNineSlice(panel, {20, 20, 160, 100}, kWhite, 0);
    const Image frame = Render(list);
    EXPECT_TRUE(Near(frame.Pixel(100, 70), kWhite));  // middle stretched
    EXPECT_TRUE(Near(frame.Pixel(100, 21), kRed));    // top border, 3 px thick
    EXPECT_TRUE(Near(frame.Pixel(100, 25), kWhite));
    // The corner arc has its centre at (30, 30) and radius 10. This pixel is about 12 px away,
    // outside both the body and the lowered shadow.
    EXPECT_TRUE(Near(frame.Pixel(21, 21), kBlack));   // rounded corner stays round
    // Without blur, a shadow offset of 6 ends at y = 126. It shows in the strip 120..126 below the
    // body and is gone by 128.
    EXPECT_TRUE(Near(frame.Pixel(100, 123), kBlue));  // shadow below the body
    EXPECT_TRUE(Near(frame.Pixel(100, 128), kBlack));
}

TEST_F(DrawListTest, NineSliceHasNoSeams) {
    // A translucent slice sprite at fractional coordinates: overlapping slices would show
    // darker columns, gaps lighter ones.
    cache->AddTexture("glass", Texture::FromImage(*device, SolidImage(20, 20, {255, 255, 255, 128})));
    Sprite glass = cache->GetSprite("glass");
    // Borders of 5 on a 20 px texture leave a 10 px middle to stretch, so the scans below cross
    // both joins on each axis.
    glass.border = {5, 5, 5, 5};
    // A pill whose corners take its whole height: stretched taller it must not open a gap.
    PanelStyle pill;
    // Two corner radii of 20 use up the height of 40, leaving no middle rows to stretch. Drawn 60
    // high, the pill has 20 px to fill from somewhere.
    pill.width = 60;
    pill.height = 40;
    pill.radius = 20.0f;
    pill.fill = kRed;
    const Sprite& pillSprite = ShapeTextures::AddPanel(*cache, "pill", pill);
    DrawList list;
    list.AddNineSlice(glass, {10.4f, 10.6f, 100.3f, 50.7f}, kWhite, 0);
    list.AddNineSlice(pillSprite, {20.0f, 100.0f, 120.0f, 60.0f}, kWhite, 0);
    const Image frame = Render(list);
    // Alpha 128 white over black is 128. A column blended twice would reach about 192 and a gap
    // would fall towards 0, so either one stands out against this sample.
    const SDL_Color inside = frame.Pixel(60, 35);
    EXPECT_TRUE(Near(inside, {128, 128, 128, 255}, 2)) << Describe(inside);
    // The panel covers x 10.4..110.7 and y 10.6..61.3. The scans begin and end inside it, leaving
    // out edge pixels that may be only partly covered, and allow no deviation at all.
    for (int x = 12; x < 109; ++x) EXPECT_TRUE(Near(frame.Pixel(x, 35), inside, 0)) << "column " << x;
    for (int y = 13; y < 60; ++y) EXPECT_TRUE(Near(frame.Pixel(60, y), inside, 0)) << "row " << y;
    for (int y = 104; y < 156; ++y) EXPECT_TRUE(Near(frame.Pixel(80, y), kRed, 0)) << "pill row " << y;
}

TEST_F(DrawListTest, RadialAndLinearFills) {
    const Sprite& white = Solid("white", kWhite, 100, 100);
    // The flags follow the sweep, clockwise from twelve o'clock, so each further quarter of fill
    // lights the next one.
    struct Case {
        float fill;
        bool topRight, bottomRight, bottomLeft, topLeft;
    };
    const Case cases[] = {
        {0.0f, false, false, false, false}, {0.25f, true, false, false, false}, {0.5f, true, true, false, false},
        {0.75f, true, true, true, false},   {1.0f, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        DrawList list;
        list.AddRadialFill(white, {50, 50, 100, 100}, c.fill, kWhite, 0);
        const Image frame = Render(list);
        // The four sample points sit in the four quadrants around the centre (100, 100), at least
        // 20 px from the dividing lines where the fill edge stops.
        auto lit = [&](int x, int y) { return Near(frame.Pixel(x, y), kWhite); };
        EXPECT_EQ(lit(120, 70), c.topRight);
        EXPECT_EQ(lit(120, 130), c.bottomRight);
        EXPECT_EQ(lit(80, 130), c.bottomLeft);
        EXPECT_EQ(lit(80, 70), c.topLeft);
    }
    DrawList list;
    // The fill grows from the left: 0.3 * 200 = 60, so 55 is lit and 65 is not.
    list.AddLinearFill(white, {0, 0, 200, 20}, 0.3f, kWhite, 0);
    const Image frame = Render(list);
    EXPECT_TRUE(Near(frame.Pixel(55, 10), kWhite));
    EXPECT_TRUE(Near(frame.Pixel(65, 10), kBlack));
}

TEST_F(DrawListTest, FlatShapes) {
    DrawList list;
    list.AddRect({10, 10, 30, 30}, kRed, 0);
    list.AddCircle({100, 100}, 20.0f, kGreen, 0);
    const SDL_FPoint triangle[] = {{150, 10}, {190, 10}, {150, 50}};
    list.AddPolygon(triangle, kBlue, 0);
    const Image frame = Render(list);
    EXPECT_TRUE(Near(frame.Pixel(25, 25), kRed));
    EXPECT_TRUE(Near(frame.Pixel(45, 25), kBlack));
    EXPECT_TRUE(Near(frame.Pixel(100, 100), kGreen));
    EXPECT_TRUE(Near(frame.Pixel(115, 100), kGreen));
    // The offset (17, 17) is about 24 px from the centre, beyond the radius of 20, though the
    // bounding box reaches 120.
    EXPECT_TRUE(Near(frame.Pixel(117, 117), kBlack));  // outside the rim, inside the bounding box
    // The slanted side is the line x + y = 200. (155, 15) sums to 170 and is inside; (185, 45)
    // sums to 230 and is outside.
    EXPECT_TRUE(Near(frame.Pixel(155, 15), kBlue));
    EXPECT_TRUE(Near(frame.Pixel(185, 45), kBlack));
    EXPECT_EQ(lastStats.geometryCalls, 1);  // untextured shapes go out together
}

// A page holding a red left half and a blue right half, as two sprites of one texture.
struct Page {
    Sprite left, right;
};

TEST_F(DrawListTest, MergedQuadsGoOutOnePerTexturePageInDepthOrder) {
    Image atlas(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) atlas.SetPixel(x, y, x < 16 ? kRed : kBlue);
    cache->AddTexture("page", Texture::FromImage(*device, atlas));
    // Both start as copies of the whole-texture sprite and are then narrowed to one half each, so
    // going from left to right changes the source rectangle but not the texture.
    Page page{cache->GetSprite("page"), cache->GetSprite("page")};
    page.left.source = {0, 0, 16, 16};
    page.right.source = {16, 0, 16, 16};
    const Sprite& green = Solid("green", kGreen);

    {
        SCOPED_TRACE("many sprites of one page: one call");
        DrawList list;
        list.SetQuadMerging(DrawList::QuadMerging::On);
        // The 10 px squares abut without overlapping. Square 0 covers -5..5 and is only half on
        // the screen, yet still counts among the 20 drawn.
        for (int i = 0; i < 20; ++i) list.AddSprite(i % 2 ? page.right : page.left, At(10.0f * float(i), 100, 0, 10));
        const Image frame = Render(list);
        EXPECT_EQ(lastStats.drawn, 20);
        EXPECT_EQ(lastStats.geometryCalls, 1);
        // x = 12 falls in square 1 (5..15), an odd one and so blue; x = 22 falls in square 2
        // (15..25), which is red.
        EXPECT_TRUE(Near(frame.Pixel(12, 100), kBlue)) << Describe(frame.Pixel(12, 100));
        EXPECT_TRUE(Near(frame.Pixel(22, 100), kRed)) << Describe(frame.Pixel(22, 100));
    }
    {
        SCOPED_TRACE("pages interleaved by overlap keep their order");
        DrawList list;
        list.SetQuadMerging(DrawList::QuadMerging::On);
        // The squares cover x 30..70, 40..80 and 50..90 with falling depth. Left and right share a
        // page, but green must go between them, so three calls are needed.
        list.AddSprite(page.left, At(50, 50, 2, 40));
        list.AddSprite(green, At(60, 50, 1, 40));
        list.AddSprite(page.right, At(70, 50, 0, 40));
        const Image frame = Render(list);
        EXPECT_EQ(lastStats.geometryCalls, 3);
        EXPECT_TRUE(Near(frame.Pixel(35, 50), kRed));
        EXPECT_TRUE(Near(frame.Pixel(45, 50), kGreen));
        EXPECT_TRUE(Near(frame.Pixel(55, 50), kBlue));
    }
    {
        SCOPED_TRACE("mirrored, tinted and rotated quads");
        DrawList list;
        list.SetQuadMerging(DrawList::QuadMerging::On);
        SpriteDraw mirrored = At(50, 150, 0, 40);
        mirrored.flipX = true;
        list.AddSprite(green, mirrored);
        SpriteDraw half = At(150, 150, 0, 40);
        half.tint = {255, 255, 255, 128};
        list.AddSprite(page.left, half);
        SpriteDraw turned = At(150, 50, 0, 20);
        turned.rotation = 90.0f;
        list.AddSprite(green, turned);
        const Image frame = Render(list);
        // A solid colour only shows that the mirrored quad is still drawn; which way the picture
        // faces is checked in MirroredQuadMergedShowsTheMirroredPicture.
        EXPECT_TRUE(Near(frame.Pixel(40, 150), kGreen));
        EXPECT_TRUE(Near(frame.Pixel(150, 150), {128, 0, 0, 255}, 3)) << Describe(frame.Pixel(150, 150));
        EXPECT_TRUE(Near(frame.Pixel(150, 50), kGreen));
    }
}

TEST_F(DrawListTest, MirroredQuadMergedShowsTheMirroredPicture) {
    Image halves(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) halves.SetPixel(x, y, x < 16 ? kRed : kBlue);
    cache->AddTexture("halves", Texture::FromImage(*device, halves));
    const Sprite& sprite = cache->GetSprite("halves");
    // Both paths are held to the same expectations, so merging cannot treat flipX differently from
    // separate drawing.
    for (DrawList::QuadMerging merging : {DrawList::QuadMerging::Off, DrawList::QuadMerging::On}) {
        SCOPED_TRACE(int(merging));
        DrawList list;
        list.SetQuadMerging(merging);
        SpriteDraw d = At(100, 100, 0, 64);
        // Replaces the square size from At with twice the texture's 32 by 16. The sprite covers x
        // 68..132, and mirroring puts blue left of 100 and red right of it.
        d.size = {64, 32};
        d.flipX = true;
        list.AddSprite(sprite, d);
        const Image frame = Render(list);
        EXPECT_TRUE(Near(frame.Pixel(80, 100), kBlue)) << Describe(frame.Pixel(80, 100));
        EXPECT_TRUE(Near(frame.Pixel(120, 100), kRed)) << Describe(frame.Pixel(120, 100));
    }
}

TEST_F(DrawListTest, SmallDrawsUseTheClosestMip) {
    // A sprite whose level 0 is red and whose half-size mip is green: drawn at a third of
    // its size it must show the mip, drawn at 80% the full picture.
    Image atlas(64 + 32, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x) atlas.SetPixel(x, y, x < 64 ? kRed : kGreen);
    cache->AddTexture("mipped", Texture::FromImage(*device, atlas));
    Sprite s = cache->GetSprite("mipped");
    s.source = {0, 0, 64, 64};
    // The mip lives in the same texture, to the right of the full picture, as a rectangle in that
    // texture's pixels. mipCount must match the number of entries filled in.
    s.mips[0] = {64, 0, 32, 32};
    s.mipCount = 1;
    DrawList list;
    // 20 px is nearer to the 32 px mip than to the 64 px original, while the 51 px of the next
    // sprite is nearer to 64.
    list.AddSprite(s, At(50, 50, 0, 20));
    list.AddSprite(s, At(140, 140, 0, 51));
    const Image frame = Render(list);
    EXPECT_TRUE(Near(frame.Pixel(50, 50), kGreen));
    EXPECT_TRUE(Near(frame.Pixel(140, 140), kRed));
}

}  // namespace
}  // namespace engine
