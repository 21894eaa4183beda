// A fixed scene drawn with the software renderer and compared with a committed picture.
// Set BISTRO_UPDATE_GOLDEN=1 to write the picture anew after an intended change, then look at it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/EmojiAtlas.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/ShapeTextures.h"
#include "engine/render/TextRenderer.h"
#include "game/ui/GameArt.h"

namespace engine {
namespace {

using namespace engine::testing;

// Built from the path the compiler recorded for this source, so the picture is read and rewritten
// beside the source and not in the build directory. If that path is relative, the working
// directory matters.
const std::filesystem::path kGolden = std::filesystem::path(__FILE__).parent_path() / "golden" / "render_scene.png";

class GoldenImageTest : public RenderTest {
protected:
    GoldenImageTest()
        : RenderTest(240, 320),
          atlas(std::make_unique<EmojiAtlas>(*cache)),
          text(std::make_unique<TextRenderer>(*device, atlas.get())) {}
    // The text renderer was given a raw pointer to the atlas, so it goes first. Declaring atlas
    // before text likewise ensures that the pointer is valid during construction.
    ~GoldenImageTest() override {
        text.reset();
        atlas.reset();
    }

    // Every position, size and colour is a constant, so repeated runs draw the same scene. Items
    // are added in no particular depth order; z sorts them from the wall at 11 down to the text at
    // -11.
    Image DrawScene() {
        // Has to come before the lookups of characters and icons below, whose sprites it creates.
        atlas->Register(game::GameArt::EmojiTable());
        CheckerStyle floor;
        floor.width = 240;
        floor.height = 200;
        floor.tile = 40.0f;
        floor.tileAspect = 0.6f;
        floor.diamond = true;
        floor.grout = {190, 160, 120, 255};
        floor.groutWidth = 1.5f;
        const Sprite& floorSprite = ShapeTextures::AddChecker(*cache, "floor", floor);
        PanelStyle panel;
        panel.width = 64;
        panel.height = 64;
        panel.radius = 18.0f;
        panel.fill = {255, 250, 240, 255};
        panel.fillBottom = SDL_Color{250, 236, 214, 255};
        panel.border = {214, 150, 90, 255};
        panel.borderWidth = 3.0f;
        panel.shadowColor = {90, 50, 20, 110};
        panel.shadowBlur = 5.0f;
        panel.shadowOffset = {0.0f, 3.0f};
        const Sprite& panelSprite = ShapeTextures::AddPanel(*cache, "panel", panel);
        const Sprite& ring = ShapeTextures::AddRing(*cache, "ring", 44, 7.0f, {255, 255, 255, 255});
        const Sprite& track = ShapeTextures::AddRing(*cache, "track", 44, 7.0f, {0, 0, 0, 60});
        const Sprite& bar = ShapeTextures::AddBar(*cache, "bar", 40, 14, {255, 255, 255, 255});
        const Sprite& shadow = ShapeTextures::AddGradient(*cache, "shadow", 64, 24, {60, 30, 10, 110}, {60, 30, 10, 0},
                                                          GradientKind::Radial);

        DrawList list;
        // World (0, 0) lands on the screen's centre (120, 160), since 320 px show 4 units.
        list.SetCamera(Camera2D(2.0f, {0.0f, 0.0f}, 240.0f, 320.0f));  // 80 px per unit
        SpriteDraw floorDraw;
        floorDraw.position = {120, 320};
        floorDraw.z = 10.0f;
        // A copy, so that the cached floor keeps its own pivot. Anchored at its bottom centre on
        // (120, 320), the 240 by 200 floor fills y 120..320 and meets the wall rectangle drawn
        // above it.
        Sprite floorAnchored = floorSprite;
        floorAnchored.pivot = {0.5f, 1.0f};
        list.AddSprite(floorAnchored, floorDraw);
        list.AddRect({0, 0, 240, 120}, {250, 226, 190, 255}, 11.0f);

        // Two characters on the floor, the lower one nearer.
        const char* people[] = {"Sprites/Characters/cook", "Sprites/Characters/customer_3"};
        // At 80 px per unit these become screen points (72, 176) for the cook and (160, 240) for
        // the customer.
        const SDL_FPoint feet[] = {{-0.6f, -0.2f}, {0.5f, -1.0f}};
        for (int i = 0; i < 2; ++i) {
            SpriteDraw s;
            s.space = DrawSpace::World;
            s.position = feet[i];
            // The customer's -1.0 is smaller than the cook's -0.2, so the customer would cover the
            // cook where they meet.
            s.z = feet[i].y;  // lower on screen = nearer
            s.flipX = i == 1;
            list.AddSprite(cache->GetSprite(people[i]), s);
            SpriteDraw blob;
            blob.space = DrawSpace::World;
            blob.position = feet[i];
            blob.size = {0.8f, 0.3f};
            // Between the floor at 10 and the characters, so the shadow darkens the floor but
            // never a person. Its 0.8 by 0.3 units come to 64 by 24 px, the texture's own size.
            blob.z = 5.0f;
            list.AddSprite(shadow, blob);
        }
        // The customer's order bubble.
        list.AddNineSlice(panelSprite, {150, 150, 56, 44}, kWhite, -5.0f);
        // Has the bubble's depth, so it shows on top only because it is added after it. The ring
        // and its track, and the donut over them, rely on the same rule.
        list.AddImage(cache->GetSprite("Sprites/ResourceIcons/coffee"), {160, 154, 36, 34}, kWhite, -5.0f);

        // Station progress: a ring three-fifths full and a bar.
        list.AddImage(track, {14, 130, 44, 44}, kWhite, -5.0f);
        // 0.6 of a turn is 216 degrees. The ring texture is white, so the tint supplies the green.
        list.AddRadialFill(ring, {14, 130, 44, 44}, 0.6f, {80, 190, 90, 255}, -5.0f);
        SpriteDraw icon;
        icon.position = {36, 152};
        icon.size = {24, 23};
        icon.rotation = 15.0f;
        icon.z = -5.0f;
        list.AddSprite(cache->GetSprite("Sprites/ResourceIcons/donut"), icon);

        // Header panel with text.
        list.AddNineSlice(panelSprite, {10, 10, 220, 90}, kWhite, -10.0f);
        TextStyle title;
        title.size = 20;
        title.bold = true;
        title.color = {110, 60, 30, 255};
        title.align = TextAlign::Center;
        // Depth -11 puts the text above the panel at -10, and x = 120 is the middle of the panel's
        // 10..230.
        text->Draw(list, "Corner Bistro", title, {120, 18}, -11.0f);
        TextStyle line;
        line.size = 15;
        line.color = {110, 60, 30, 255};
        line.align = TextAlign::Center;
        line.wrapWidth = 200.0f;
        // One string covers an emoji, bold and colour markup, a line break and Cyrillic. The wrap
        // width of 200 keeps it within the 220 px panel.
        text->Draw(list, "\U0001FA99 <b>12.35a</b>  <color=#30A700>+25%</color>\nКофе готов!", line, {120, 46}, -11.0f);
        list.AddNineSlice(bar, {20, 290, 200, 14}, {0, 0, 0, 50}, -5.0f);
        // Fills 0.4 * 200 = 80 px, x 20..100, and lies over the full-length bar because -6 is
        // nearer than -5.
        list.AddLinearFill(bar, {20, 290, 200, 14}, 0.4f, {240, 170, 60, 255}, -6.0f);
        list.AddCircle({220, 130}, 8.0f, {230, 80, 70, 200}, -5.0f);
        return Render(list, {255, 240, 220, 255});
    }

    std::unique_ptr<EmojiAtlas> atlas;
    std::unique_ptr<TextRenderer> text;
};

TEST_F(GoldenImageTest, SceneMatchesTheCommittedPicture) {
    const Image frame = DrawScene();
    // Only the exact value 1 rewrites the picture. The run then reports a skip and not a pass,
    // because nothing was compared.
    if (const char* update = std::getenv("BISTRO_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        frame.SavePng(kGolden.string());
        GTEST_SKIP() << "wrote " << kGolden;
    }
    ASSERT_TRUE(std::filesystem::exists(kGolden)) << kGolden << " is missing; run with BISTRO_UPDATE_GOLDEN=1";
    const Image golden = Image::Load(kGolden.string());
    // Both sizes must match before the loop, which reads the golden picture at the frame's
    // coordinates.
    ASSERT_EQ(golden.Width(), frame.Width());
    ASSERT_EQ(golden.Height(), frame.Height());
    constexpr int kTolerance = 2;  // per channel
    int worst = 0, off = 0;
    Image diff(frame.Width(), frame.Height());
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            const SDL_Color a = frame.Pixel(x, y), b = golden.Pixel(x, y);
            // Takes the largest difference among red, green and blue, leaving alpha out. (200,
            // 100, 50) against (201, 103, 50) gives 3, which is above the tolerance.
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            // Tracks every pixel, including those within tolerance, while off counts only those
            // beyond it.
            worst = std::max(worst, d);
            off += d > kTolerance;
            // Differing pixels become magenta and the rest keep a third of their brightness, 240
            // turning into 80, so the scene stays recognisable around them.
            diff.SetPixel(x, y,
                          d > kTolerance ? SDL_Color{255, 0, 255, 255}
                                         : SDL_Color{Uint8(a.r / 3), Uint8(a.g / 3), Uint8(a.b / 3), 255});
        }
    }
    // The actual and diff pictures are written only when some pixel is beyond tolerance; even one
    // such pixel fails the test.
    if (off > 0) {
        const std::filesystem::path dir(::testing::TempDir());
        frame.SavePng((dir / "render_scene_actual.png").string());
        diff.SavePng((dir / "render_scene_diff.png").string());
        ADD_FAILURE() << off << " pixels differ by more than " << kTolerance << " (worst " << worst << "); see "
                      << dir.string() << "render_scene_actual.png and render_scene_diff.png";
    }
}

}  // namespace
}  // namespace engine
