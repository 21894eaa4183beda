// A mock restaurant floor drawn with every part of the rendering layer: the look the game
// aims for. It must draw without missing art; with BISTRO_RENDER_DEMO=<file.png> set it
// also writes the picture there for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/EmojiAtlas.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/ShapeTextures.h"
#include "engine/render/TextRenderer.h"
#include "game/ui/GameArt.h"

namespace engine {
namespace {

using namespace engine::testing;

// Brown text colour shared by the header amounts, the level label and the panel title.
constexpr SDL_Color kBrown{110, 60, 30, 255};
constexpr SDL_Color kCream{255, 249, 238, 255};

// Adds an emoji atlas and a text renderer to the fixture's device and cache. MakeArt fills the
// cache, the small helpers append to one DrawList, and DrawDemo composes the scene and renders it.
// Larger z lies further back: the wall is at 100, the notice text at -71. Screen positions are
// pixels of the fixture's default 540x960 screen.
class RenderDemoTest : public RenderTest {
protected:
    // The text renderer receives a raw pointer to the atlas, so the atlas has to exist first; the
    // declaration order of the two members ensures that, not the order written here.
    RenderDemoTest()
        : atlas(std::make_unique<EmojiAtlas>(*cache)), text(std::make_unique<TextRenderer>(*device, atlas.get())) {}
    // Text goes before the atlas it points to, and both go before the base destructor releases the
    // cache and device they were built on.
    ~RenderDemoTest() override {
        text.reset();
        atlas.reset();
    }

    // Has to run before any S() lookup, because the names DrawDemo asks for are registered here.
    // DrawDemo therefore calls it first.
    void MakeArt() {
        atlas->Register(game::GameArt::EmojiTable());
        // The colour changes only from top to bottom, so 16 pixels of width are enough for a wall
        // drawn 540 wide. The 300 rows match its drawn height.
        ShapeTextures::AddGradient(*cache, "wall", 16, 300, {253, 231, 196, 255}, {240, 198, 146, 255},
                                   GradientKind::Vertical);
        // The floor is made at the size it is drawn, 540x480, so its grout lines are not
        // stretched.
        CheckerStyle floor;
        floor.width = 540;
        floor.height = 480;
        floor.tile = 76.0f;
        floor.tileAspect = 0.55f;
        floor.diamond = true;
        floor.a = {246, 226, 192, 255};
        floor.b = {234, 203, 160, 255};
        floor.grout = {218, 180, 130, 255};
        floor.groutWidth = 2.0f;
        ShapeTextures::AddChecker(*cache, "floor", floor);
        // Both ends have the same brown and only alpha falls, from 120 to 0, giving a soft shadow
        // without a coloured rim. It serves under characters and tables.
        ShapeTextures::AddGradient(*cache, "blob", 96, 32, {90, 50, 20, 120}, {90, 50, 20, 0}, GradientKind::Radial);

        // The base style. Pill, button, toast and woodTop start as copies of it, bubble copies
        // pill and woodFront copies woodTop, so a value changed here reaches each of them that
        // does not set its own.
        PanelStyle panel;
        panel.width = 72;
        panel.height = 72;
        panel.radius = 22.0f;
        panel.fill = kCream;
        panel.fillBottom = SDL_Color{250, 236, 212, 255};
        panel.border = {222, 160, 100, 255};
        panel.borderWidth = 3.0f;
        panel.shadowColor = {110, 60, 20, 90};
        panel.shadowBlur = 8.0f;
        panel.shadowOffset = {0.0f, 4.0f};
        ShapeTextures::AddPanel(*cache, "UI/panel", panel);

        PanelStyle pill = panel;
        pill.width = 56;
        pill.height = 48;
        pill.radius = 24.0f;
        pill.borderWidth = 2.5f;
        pill.shadowBlur = 5.0f;
        pill.shadowOffset = {0.0f, 3.0f};
        ShapeTextures::AddPanel(*cache, "UI/pill", pill);

        PanelStyle bubble = pill;
        bubble.fill = kWhite;
        // Clears the cream bottom colour inherited through pill; left set, it would stay paired
        // with the white fill.
        bubble.fillBottom.reset();
        bubble.border = {235, 200, 160, 255};
        bubble.radius = 18.0f;
        ShapeTextures::AddPanel(*cache, "UI/bubble", bubble);

        PanelStyle button = panel;
        button.fill = {122, 210, 96, 255};
        button.fillBottom = SDL_Color{70, 168, 60, 255};
        button.border = {52, 130, 44, 255};
        button.radius = 20.0f;
        ShapeTextures::AddPanel(*cache, "UI/button", button);

        PanelStyle toast = panel;
        toast.fill = {70, 44, 30, 215};
        toast.fillBottom.reset();
        toast.borderWidth = 0.0f;
        toast.radius = 20.0f;
        // Zero alpha turns the inherited shadow off, though its blur and offset are still copied
        // from panel.
        toast.shadowColor = {0, 0, 0, 0};
        ShapeTextures::AddPanel(*cache, "UI/toast", toast);

        PanelStyle woodTop = panel;
        woodTop.fill = {236, 178, 116, 255};
        woodTop.fillBottom = SDL_Color{222, 158, 96, 255};
        woodTop.border = {176, 110, 58, 255};
        woodTop.radius = 14.0f;
        woodTop.shadowColor = {0, 0, 0, 0};
        ShapeTextures::AddPanel(*cache, "Props/counter_top", woodTop);
        PanelStyle woodFront = woodTop;
        woodFront.fill = {196, 128, 70, 255};
        woodFront.fillBottom = SDL_Color{160, 98, 50, 255};
        woodFront.border = {130, 78, 40, 255};
        // woodTop made its shadow transparent, so the front has to set a visible colour again
        // along with its own blur and offset.
        woodFront.shadowColor = {90, 50, 20, 100};
        woodFront.shadowBlur = 10.0f;
        woodFront.shadowOffset = {0.0f, 6.0f};
        ShapeTextures::AddPanel(*cache, "Props/counter_front", woodFront);

        ShapeTextures::AddCircle(*cache, "Props/table", 128, {226, 162, 102, 255}, {176, 110, 58, 255}, 5.0f);
        ShapeTextures::AddCircle(*cache, "Props/plate", 64, {255, 255, 255, 255}, {225, 215, 205, 255}, 3.0f);
        ShapeTextures::AddCircle(*cache, "UI/round", 64, kCream, {222, 160, 100, 255}, 3.0f);
        // The ring and the bar are white so that the tint given at draw time becomes their colour:
        // green for station progress, amber or translucent brown for the bars.
        ShapeTextures::AddRing(*cache, "UI/ring", 40, 7.0f, kWhite);
        ShapeTextures::AddRing(*cache, "UI/ring_track", 40, 7.0f, {90, 50, 20, 70});
        ShapeTextures::AddBar(*cache, "UI/bar", 40, 18, kWhite);
    }

    // Returns the cache's own sprite by reference. Copy it before altering it, as Station does
    // with the pivot.
    const Sprite& S(const char* name) { return cache->GetSprite(name); }

    // A character standing with its feet at a screen point, `height` pixels tall; depth from
    // its foot in the world.
    void Character(DrawList& list, const char* sprite, SDL_FPoint feet, float heightPixels, bool flip = false) {
        // Position and size must both be in world units, so the foot goes through the camera and
        // the pixel height is divided by its scale.
        const SDL_FPoint world = list.Camera().ScreenToWorld(feet);
        const float height = heightPixels / list.Camera().PixelsPerUnit();
        SpriteDraw d;
        d.space = DrawSpace::World;
        d.position = world;
        // The width follows from the height at 136:128, so a figure 104 pixels tall is 110.5 wide.
        d.size = {height * 136.0f / 128.0f, height};
        d.flipX = flip;
        // Tables take their z from world y as well, so figures and furniture sort together by
        // where they touch the floor.
        d.z = world.y;
        list.AddSprite(S(sprite), d);
        SpriteDraw blob;
        blob.space = DrawSpace::World;
        blob.position = world;
        blob.size = {height * 0.8f, height * 0.28f};
        // A fixed depth in front of the floor at 90. The shadow is added after the figure but
        // still lies beneath it, since z and not the order of adding decides.
        blob.z = 50.0f;
        list.AddSprite(S("blob"), blob);
    }

    // The panel reaches from 28 above the point to 24 below it. DrawDemo places the point 128
    // pixels above a customer's feet, for example 660 - 128 = 532.
    void Bubble(DrawList& list, SDL_FPoint at, const char* icon) {
        list.AddNineSlice(S("UI/bubble"), {at.x - 30, at.y - 28, 60, 52}, kWhite, -40.0f);
        // The tail starts at y + 23, one pixel inside the panel's lower edge at y + 24, so no gap
        // or border line shows between them.
        list.AddPolygon(std::vector<SDL_FPoint>{{at.x - 8, at.y + 23}, {at.x + 8, at.y + 23}, {at.x, at.y + 33}},
                        kWhite, -40.0f);
        list.AddImage(S(icon), {at.x - 20, at.y - 22, 40, 38}, kWhite, -41.0f);
    }

    // Draws one item on the counter, centred on x; the heights are fixed to fit the counter top at
    // y 392. Progress is the filled share of the ring, where 1 is a full circle.
    void Station(DrawList& list, float x, const char* item, float progress) {
        list.AddImage(S("Props/plate"), {x - 36, 392, 72, 28}, kWhite, -0.5f);
        SpriteDraw icon;
        icon.position = {x, 410};
        icon.size = {58, 55};
        icon.z = -0.6f;
        // A copy, so the changed pivot stays with this draw and does not alter the sprite shared
        // through the cache.
        Sprite feet = S(item);
        feet.pivot = {0.5f, 0.92f};
        list.AddSprite(feet, icon);
        // Disc, track and fill share a centre and take depths -30, -31 and -32. The disc is 2
        // pixels larger on each side, which leaves a rim around the ring.
        const SDL_FRect ring{x + 18, 342, 40, 40};
        list.AddImage(S("UI/round"), {ring.x - 2, ring.y - 2, 44, 44}, kWhite, -30.0f);
        list.AddImage(S("UI/ring_track"), ring, kWhite, -31.0f);
        list.AddRadialFill(S("UI/ring"), ring, progress, {90, 190, 80, 255}, -32.0f);
    }

    // Builds the art and the whole scene, renders one frame and returns it, leaving the counts in
    // lastStats. Depths fall in bands: room 100 to 89, shadows 50 and 40, bubbles -40, header from
    // -60, notice and station panel from -70.
    Image DrawDemo() {
        MakeArt();
        DrawList list;
        // The camera must be set before the first Character call, as the helpers and table depths
        // read it back from the list.
        list.SetCamera(Camera2D(5.0f, {0.0f, 0.0f}));

        // Room: wall with an awning and shelves, the floor seen at an angle.
        list.AddImage(S("wall"), {0, 0, 540, 300}, kWhite, 100.0f);
        // Twelve stripes of 45 pixels cover the 540 width. Each circle has its centre on the
        // stripe's lower edge, 118 + 34 = 152, so its lower half forms a scallop and its upper
        // half merges with the stripe.
        for (int i = 0; i < 12; ++i) {
            const SDL_Color stripe = i % 2 ? SDL_Color{255, 246, 228, 255} : SDL_Color{226, 92, 80, 255};
            list.AddRect({float(i) * 45.0f, 118, 45, 34}, stripe, 99.0f);
            list.AddCircle({float(i) * 45.0f + 22.5f, 152}, 22.5f, stripe, 99.0f);
        }
        list.AddImage(*atlas->Glyph("\U0001FAB4"), {24, 208, 72, 68}, kWhite, 98.0f);
        list.AddImage(*atlas->Glyph("\U0001FAB4"), {444, 208, 72, 68}, kWhite, 98.0f);
        list.AddImage(*atlas->Glyph("\U0001F5BC\uFE0F"), {224, 190, 92, 86}, kWhite, 98.0f);
        // The floor starts at 296, overlapping the wall that ends at 300, and the board from 290
        // to 300 covers the seam.
        list.AddImage(S("floor"), {0, 296, 540, 480}, kWhite, 90.0f);
        list.AddRect({0, 290, 540, 10}, {183, 122, 74, 255}, 89.0f);

        // The counter with the cook behind it and three stations on it.
        Character(list, "Sprites/Characters/cook", {270, 420}, 104.0f);
        // The top ends at 432 and the front begins at 424, so the 8 shared pixels leave no gap.
        // The small depth steps leave room for plates at -0.5 and items at -0.6.
        list.AddNineSlice(S("Props/counter_top"), {24, 392, 492, 40}, kWhite, -0.1f);
        list.AddNineSlice(S("Props/counter_front"), {24, 424, 492, 60}, kWhite, -0.2f);
        Station(list, 100, "Sprites/ResourceIcons/coffee", 0.35f);
        Station(list, 440, "Sprites/ResourceIcons/donut", 0.8f);
        Station(list, 360, "Sprites/ResourceIcons/hotDog", 1.0f);

        // Tables, the waiter carrying a soda, customers and their orders.
        const SDL_FPoint tables[] = {{140, 630}, {390, 700}};
        for (const SDL_FPoint& t : tables) {
            list.AddImage(S("blob"), {t.x - 70, t.y + 4, 140, 36}, kWhite, 40.0f);
            SpriteDraw table;
            table.position = t;
            table.size = {128, 64};
            // Depth is taken 30 pixels below the centre, near the table's lower edge. For the
            // first table that is 660, the same line as the feet of the customer beside it.
            table.z = list.Camera().ScreenToWorld({t.x, t.y + 30}).y;
            list.AddSprite(S("Props/table"), table);
        }
        // Depth is read at y 661, one pixel beyond the table's foot at 660, which separates the
        // cup from the table it stands on. Only y is used, so the x of 0 does not matter.
        list.AddImage(S("Sprites/ResourceIcons/coffee"), {118, 598, 40, 38}, kWhite,
                      list.Camera().ScreenToWorld({0, 661}).y);
        Character(list, "Sprites/Characters/customer_1", {62, 660}, 92.0f);
        Character(list, "Sprites/Characters/customer_4", {476, 730}, 92.0f, true);
        Character(list, "Sprites/Characters/customer_0", {272, 744}, 92.0f);
        Character(list, "Sprites/Characters/waiter", {300, 584}, 100.0f, true);
        SpriteDraw tray;
        tray.position = {262, 540};
        tray.size = {40, 38};
        tray.rotation = -10.0f;
        // One pixel beyond the waiter's feet at 584, so the soda is sorted next to him but apart.
        tray.z = list.Camera().ScreenToWorld({0, 585}).y;
        list.AddSprite(S("Sprites/ResourceIcons/soda"), tray);
        Bubble(list, {62, 532}, "Sprites/ResourceIcons/heart");
        Bubble(list, {476, 602}, "Sprites/ResourceIcons/salad");
        Bubble(list, {272, 616}, "Sprites/ResourceIcons/lemonade");
        // A tip waiting on the first table.
        list.AddImage(S("Sprites/ResourceIcons/coin"), {168, 604, 34, 32}, kWhite, -20.0f);
        TextStyle tip;
        tip.size = 20;
        tip.bold = true;
        tip.color = {48, 167, 0, 255};
        tip.shadow = TextShadow{{0, 2}, {255, 255, 255, 200}};
        text->Draw(list, "+150", tip, {170, 600}, -21.0f, VerticalAlign::Bottom);

        // Header: balances, settings and the restaurant's progress.
        TextStyle amount;
        amount.size = 24;
        amount.bold = true;
        amount.color = kBrown;
        list.AddNineSlice(S("UI/pill"), {14, 14, 206, 52}, kWhite, -60.0f);
        list.AddImage(S("Sprites/ResourceIcons/coin"), {20, 16, 50, 47}, kWhite, -61.0f);
        text->Draw(list, "12.35a", amount, {80, 40}, -61.0f, VerticalAlign::Middle);
        list.AddNineSlice(S("UI/pill"), {232, 14, 132, 52}, kWhite, -60.0f);
        list.AddImage(S("Sprites/ResourceIcons/gem"), {238, 17, 48, 45}, kWhite, -61.0f);
        text->Draw(list, "40", amount, {296, 40}, -61.0f, VerticalAlign::Middle);
        list.AddImage(S("UI/round"), {466, 12, 58, 58}, kWhite, -60.0f);
        list.AddImage(S("Sprites/UI/gear"), {476, 22, 38, 36}, kWhite, -61.0f);
        // The same white bar is drawn twice: faint brown for the track, amber for the fill one
        // step nearer. The 0.62 and the label's 62% are separate literals and must be changed
        // together.
        list.AddNineSlice(S("UI/bar"), {24, 80, 470, 20}, {110, 60, 30, 70}, -60.0f);
        list.AddLinearFill(S("UI/bar"), {24, 80, 470, 20}, 0.62f, {255, 190, 60, 255}, -61.0f);
        list.AddImage(S("Sprites/ResourceIcons/star"), {482, 70, 42, 40}, kWhite, -62.0f);
        TextStyle level;
        level.size = 14;
        level.bold = true;
        level.color = kBrown;
        level.align = TextAlign::Center;
        text->Draw(list, "Corner Bistro · 62%", level, {259, 90}, -62.0f, VerticalAlign::Middle);

        // A Russian notice above the station panel.
        TextStyle notice;
        notice.size = 18;
        notice.color = kWhite;
        notice.align = TextAlign::Center;
        // Measured with the same string and style as the draw below, since the toast is sized from
        // it with 18 pixels on each side. A text 300 wide gives x = 270 - 150 - 18 = 102 and width
        // 336, centred on 270.
        const SDL_FPoint noticeSize = text->Measure("Новый гость! Чаевые: \U0001FA99 150", notice);
        list.AddNineSlice(S("UI/toast"), {270 - noticeSize.x * 0.5f - 18, 770, noticeSize.x + 36, 40}, kWhite, -70.0f);
        text->Draw(list, "Новый гость! Чаевые: \U0001FA99 150", notice, {270, 790}, -71.0f, VerticalAlign::Middle);

        // The station panel: icon, title, stars, progress and the upgrade button.
        list.AddNineSlice(S("UI/panel"), {14, 820, 512, 128}, kWhite, -70.0f);
        list.AddImage(S("UI/round"), {28, 836, 80, 80}, kWhite, -71.0f);
        list.AddImage(S("Sprites/ResourceIcons/coffee"), {40, 846, 56, 53}, kWhite, -72.0f);
        TextStyle title;
        title.size = 22;
        title.bold = true;
        title.color = kBrown;
        text->Draw(list, "Coffee line · Level 3", title, {122, 834}, -71.0f);
        TextStyle detail;
        detail.size = 16;
        detail.color = {140, 90, 60, 255};
        text->Draw(list, "<color=#30A700><b>+25%</b></color> income · 2 stations", detail, {122, 864}, -71.0f);
        // Two stars are shown in full and the third is dimmed by a brown tint of alpha 90. At 30
        // pixels apart and 28 wide they keep a gap of 2.
        for (int i = 0; i < 3; ++i)
            list.AddImage(S("Sprites/ResourceIcons/star"), {122.0f + float(i) * 30.0f, 892, 28, 26},
                          i < 2 ? kWhite : SDL_Color{120, 90, 70, 90}, -71.0f);
        list.AddNineSlice(S("UI/bar"), {216, 897, 140, 16}, {110, 60, 30, 60}, -71.0f);
        list.AddLinearFill(S("UI/bar"), {216, 897, 140, 16}, 0.66f, {255, 190, 60, 255}, -72.0f);
        list.AddNineSlice(S("UI/button"), {372, 842, 140, 88}, kWhite, -71.0f);
        TextStyle button;
        button.size = 21;
        button.bold = true;
        button.color = kWhite;
        button.align = TextAlign::Center;
        button.shadow = TextShadow{{0, 2}, {30, 90, 20, 160}};
        // The anchor is the button's centre: 372 + 70 = 442 and 842 + 44 = 886.
        text->Draw(list, "Upgrade\n\U0001FA99 1.2a", button, {442, 886}, -72.0f, VerticalAlign::Middle);

        // The background repeats the wall's bottom colour; it is what shows below the floor, which
        // ends at 776.
        Image frame = Render(list, {240, 198, 146, 255});
        // The text renderer moves to its next frame only after the list holding its text has been
        // flushed.
        text->NextFrame();
        return frame;
    }

    // Declared before text because members are initialised in this order and text takes its
    // pointer.
    std::unique_ptr<EmojiAtlas> atlas;
    std::unique_ptr<TextRenderer> text;
};

TEST_F(RenderDemoTest, RestaurantFloorDrawsWithAllItsArt) {
    // Capturing starts before DrawDemo so that messages logged while the art is registered are
    // caught too.
    LogCapture log;
    const Image frame = DrawDemo();
    EXPECT_FALSE(log.Contains("emoji art")) << log.Text();
    // The whole scene is laid out on the screen, so a culled or undrawn item means a wrong
    // position or a lost draw.
    EXPECT_EQ(lastStats.culled, 0);
    EXPECT_EQ(lastStats.drawn, lastStats.submitted);
    // Regrouping keeps the emoji of the whole scene in few runs.
    EXPECT_LT(lastStats.batches, lastStats.drawn / 2);
    if (const char* out = std::getenv("BISTRO_RENDER_DEMO")) frame.SavePng(out);
}

}  // namespace
}  // namespace engine
