// A small window drawn through the scene renderer with the software renderer: a dimmed screen
// and a panel with a title, a rich-text line, a button, a disabled button, a slider and a
// round progress ring.
// Probes a few pixels of each; with BISTRO_UI_SCREENSHOT=<file.png> set it also writes the
// picture for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/render/RenderFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DefaultUiSprites.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine {
namespace {

using engine::testing::HeadlessSoftware;

class UiScreenshotTest : public ::testing::Test {
protected:
    // The default interface sprites register themselves when first drawn.
    UiScreenshotTest() : graphics(HeadlessSoftware()) {
        eng.setGraphics(&graphics);
        eng.CreateObject("Camera").AddComponent<Camera>();
        canvas = &eng.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }
    ~UiScreenshotTest() override { eng.Quit(); }

    GameObject& Element(GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                        Vec2 sizeDelta) {
        GameObject& o = eng.CreateObject(name, &parent);
        auto& r = o.AddComponent<RectTransform>();
        r.setAnchors(anchorMin, anchorMax);
        r.setSizeDelta(sizeDelta);
        r.setAnchoredPosition(position);
        return o;
    }
    UiImage& Sliced(GameObject& o, const char* sprite, Color color = {}) {
        auto& image = o.AddComponent<UiImage>();
        image.setSprite(sprite);
        image.setType(ImageType::sliced);
        image.setColor(color);
        return image;
    }
    Text& Label(GameObject& parent, const char* text, int size, Color color, bool bold = false) {
        GameObject& o = Element(parent, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        auto& t = o.AddComponent<Text>();
        t.setText(text);
        t.setFontSize(size);
        t.setColor(color);
        t.setBold(bold);
        t.setRaycastTarget(false);
        return t;
    }

    // Pixel probes in logical screen pixels.
    SDL_Color At(const Image& frame, int x, int y) const { return frame.Pixel(x, y); }
    int CountIn(const Image& frame, SDL_Rect r, bool (*pick)(SDL_Color)) const {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) n += pick(frame.Pixel(x, y)) ? 1 : 0;
        return n;
    }

    Graphics graphics;
    Engine eng;
    GameObject* canvas = nullptr;
};

TEST_F(UiScreenshotTest, AWindowWithAButtonASliderAndText) {
    const Color brown{0.43f, 0.24f, 0.12f, 1.0f};
    // A dimming backdrop over the whole screen: an image without a sprite.
    GameObject& dim = Element(*canvas, "Dim", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    dim.AddComponent<UiImage>().setColor({0.25f, 0.13f, 0.05f, 0.5f});
    // The panel: 440×400 in the middle of the screen, from (50, 280) to (490, 680).
    GameObject& panel = Element(*canvas, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {440, 400});
    Sliced(panel, DefaultUiSprites::kPanel);
    GameObject& title = Element(panel, "Title", {0, 1}, {1, 1}, {0, -40}, {-40, 50});
    Label(title, "Coffee Stand", 30, brown, true);
    GameObject& income = Element(panel, "Income", {0, 1}, {1, 1}, {0, -90}, {-40, 36});
    Label(income, "Income: <color=#30A700>+12.35a</color> per item", 20, brown);

    // Upgrade button (left) and a disabled "MAX" button (right), both 170×64, centred at y 120 below the panel centre.
    GameObject& buy = Element(panel, "Upgrade", {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, -120}, {170, 64});
    Sliced(buy, DefaultUiSprites::kButton);
    buy.AddComponent<Button>();
    Label(buy, "Upgrade", 24, {1, 1, 1, 1}, true).setShadow(true);
    GameObject& max = Element(panel, "Max", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -120}, {170, 64});
    Sliced(max, DefaultUiSprites::kButton);
    auto& maxButton = max.AddComponent<Button>();
    maxButton.setTransition(SelectableTransition::spriteSwap);
    maxButton.setDisabledSprite(DefaultUiSprites::kButtonDisabled);
    maxButton.setInteractable(false);
    Label(max, "MAX", 24, {0.55f, 0.5f, 0.45f, 1}, true);

    // The slider: a 360×22 bar centred 10 below the panel centre, 60% full.
    GameObject& bar = Element(panel, "Progress", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {360, 22});
    Sliced(bar, DefaultUiSprites::kBar, {0.43f, 0.24f, 0.12f, 0.25f});
    GameObject& fill = Element(bar, "Fill", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Sliced(fill, DefaultUiSprites::kBar, {1.0f, 0.72f, 0.2f, 1.0f});
    auto& slider = bar.AddComponent<Slider>();
    slider.setInteractable(false);
    slider.setFillRect(fill.GetComponent<RectTransform>());
    slider.setValue(0.6f);

    // A round timer ring, three quarters full, right of the income line.
    GameObject& ring = Element(panel, "Timer", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 50}, {48, 48});
    auto& ringImage = ring.AddComponent<UiImage>();
    ringImage.setSprite(DefaultUiSprites::kRing);
    ringImage.setType(ImageType::filled);
    ringImage.setFillMethod(FillMethod::radial360);
    ringImage.setFillAmount(0.75f);
    ringImage.setColor({0.35f, 0.75f, 0.3f, 1.0f});

    SceneRenderer::RenderFrame(eng, graphics);
    const Image frame = graphics.device().ReadPixels();
    if (const char* path = std::getenv("BISTRO_UI_SCREENSHOT")) frame.SavePng(path);
    graphics.device().EndFrame();

    auto cream = [](SDL_Color c) { return c.r > 240 && c.g > 225 && c.b > 195; };
    auto green = [](SDL_Color c) { return c.g > c.r + 40 && c.g > c.b + 40; };
    auto orange = [](SDL_Color c) { return c.r > 220 && c.g > 140 && c.g < 210 && c.b < 110; };
    auto pale = [](SDL_Color c) {
        return c.r > 185 && std::abs(int(c.r) - int(c.b)) < 40 && std::abs(int(c.g) - int(c.b)) < 30;
    };
    auto dark = [](SDL_Color c) { return c.r < 150 && c.g < 120; };

    EXPECT_TRUE(cream(At(frame, 80, 330))) << "panel body " << testing::Describe(At(frame, 80, 330));
    auto dimmed = [](SDL_Color c) { return c.r > 100 && c.r < 160 && c.g < c.r && c.b < c.g; };
    EXPECT_TRUE(dimmed(At(frame, 20, 330))) << "outside the panel " << testing::Describe(At(frame, 20, 330));
    EXPECT_TRUE(green(At(frame, 100, 600)))
        << "upgrade button, in front of the panel " << testing::Describe(At(frame, 100, 600));
    EXPECT_TRUE(pale(At(frame, 300, 600))) << "disabled button " << testing::Describe(At(frame, 300, 600));
    EXPECT_TRUE(orange(At(frame, 150, 490))) << "slider fill " << testing::Describe(At(frame, 150, 490));
    EXPECT_FALSE(orange(At(frame, 400, 490))) << "slider track past 60% " << testing::Describe(At(frame, 400, 490));
    EXPECT_GT(CountIn(frame, {120, 305, 300, 40}, dark), 150) << "the title is written";
    EXPECT_GT(CountIn(frame, {70, 355, 400, 30}, +green), 20) << "the amount is green";
    EXPECT_GT(CountIn(frame, {246, 406, 48, 48}, +green), 200) << "the ring is drawn";
}

TEST_F(UiScreenshotTest, AWorldBubbleAndAnOpenDropdown) {
    // A bubble on a world canvas at (-1.5, 2): 160×90 canvas units at a hundredth of a unit
    // each; the camera shows 96 pixels per unit, so it is 154×86 pixels around (126, 288).
    GameObject& bubble = eng.CreateObject("Bubble");
    bubble.transform().localPosition = {-1.5f, 2.0f, 0.0f};
    bubble.transform().localScale = {0.01f, 0.01f, 1.0f};
    auto& world = bubble.AddComponent<Canvas>();
    world.setRenderMode(CanvasRenderMode::worldSpace);
    world.setSize({160, 90});
    GameObject& face = Element(bubble, "Face", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Sliced(face, DefaultUiSprites::kField);
    Label(face, "<b>Lv 12</b>", 30, {0.43f, 0.24f, 0.12f, 1.0f});

    GameObject& language = Element(*canvas, "Language", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -250}, {240, 48});
    Sliced(language, DefaultUiSprites::kField);
    Text& caption = Label(language, "", 22, {0.43f, 0.24f, 0.12f, 1.0f});
    auto& dropdown = language.AddComponent<Dropdown>();
    dropdown.setCaptionText(&caption);
    dropdown.AddOptions({"English", "Русский", "Deutsch"});
    dropdown.setValue(1);
    dropdown.Show();
    ASSERT_TRUE(dropdown.isExpanded());

    // A round 40×40 knob kept round in a 120×40 rectangle around (270, 380).
    GameObject& knob = Element(*canvas, "Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {120, 40});
    auto& knobImage = knob.AddComponent<UiImage>();
    knobImage.setSprite(DefaultUiSprites::kKnob);
    knobImage.setPreserveAspect(true);
    // A 100×20 bar turned a quarter (a tutorial arrow turns the same way): upright at (420, 380).
    GameObject& turned = Element(*canvas, "Turned", {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 100}, {100, 20});
    turned.transform().localRotation = 90.0f;
    auto& turnedImage = turned.AddComponent<UiImage>();
    turnedImage.setSprite(DefaultUiSprites::kBar);
    turnedImage.setColor({0.35f, 0.75f, 0.3f, 1.0f});

    SceneRenderer::RenderFrame(eng, graphics);
    const Image frame = graphics.device().ReadPixels();
    if (const char* path = std::getenv("BISTRO_UI_SCREENSHOT_2")) frame.SavePng(path);
    graphics.device().EndFrame();

    auto white = [](SDL_Color c) { return c.r > 248 && c.g > 248 && c.b > 248; };
    auto dark = [](SDL_Color c) { return c.r < 150 && c.g < 120; };
    EXPECT_TRUE(white(At(frame, 70, 270))) << "bubble face " << testing::Describe(At(frame, 70, 270));
    EXPECT_FALSE(white(At(frame, 40, 270))) << "beside the bubble " << testing::Describe(At(frame, 40, 270));
    EXPECT_GT(CountIn(frame, {76, 272, 100, 32}, dark), 80) << "the bubble's label, scaled with the canvas";
    // The list below the drop-down: 3 × 48 plus padding, from y 754 down to 910.
    EXPECT_GT(CountIn(frame, {170, 720, 200, 22}, dark), 40) << "the caption shows the chosen option";
    EXPECT_GT(CountIn(frame, {160, 764, 120, 130}, dark), 150) << "the options are written";
    auto knobFill = [](SDL_Color c) { return c.r == 255 && c.g > 244; };
    EXPECT_TRUE(knobFill(At(frame, 270, 380))) << "knob " << testing::Describe(At(frame, 270, 380));
    EXPECT_FALSE(knobFill(At(frame, 215, 380)))
        << "the knob keeps its proportions " << testing::Describe(At(frame, 215, 380));
    auto green = [](SDL_Color c) { return c.g > c.r + 40 && c.g > c.b + 40; };
    EXPECT_TRUE(green(At(frame, 420, 340))) << "turned bar, upper end " << testing::Describe(At(frame, 420, 340));
    EXPECT_FALSE(green(At(frame, 380, 380))) << "not lying flat " << testing::Describe(At(frame, 380, 380));
    auto highlight = [](SDL_Color c) { return c.r > 240 && c.b < 195; };
    EXPECT_TRUE(highlight(At(frame, 360, 832))) << "the chosen option " << testing::Describe(At(frame, 360, 832));
    EXPECT_FALSE(highlight(At(frame, 360, 784))) << "another option " << testing::Describe(At(frame, 360, 784));
}

}  // namespace
}  // namespace engine
