/*
 * Builds a slider with a fill image, reads a gradient into the colour changer from JSON, and
 * checks that the fill keeps its own colour until the slider's value first changes.
 */
#include "game/ui/SliderColorChanger.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "engine/ui/UiTestSupport.h"

namespace {

TEST(SliderColorChangerTest, TheFillTakesTheGradientsColourFromTheFirstChangeOn) {
    engine::Engine eng;
    engine::GameObject& bar = eng.CreateObject("Bar");
    bar.AddComponent<engine::RectTransform>();
    engine::GameObject& fill = eng.CreateObject("Fill", &bar);
    auto& fillRect = fill.AddComponent<engine::RectTransform>();
    auto& image = fill.AddComponent<engine::UiImage>();
    const engine::Color authored{0.1f, 0.2f, 0.3f, 1.0f};
    image.setColor(authored);
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.setFillRect(&fillRect);

    nlohmann::json fields = nlohmann::json::parse(
        R"({"_gradient": {"colorKeys": [[0, [1, 0, 0]], [1, [0, 0, 1]]], "alphaKeys": [[0, 0.5]]}})");
    engine::FieldVisitor v(engine::FieldVisitor::Mode::Read, fields, nullptr, nullptr, "test");
    auto& changer = bar.AddComponent<game::SliderColorChanger>();
    game::SliderColorChanger::Fields(v, changer);
    // Set by hand because the field visitor here is given no scene objects to resolve a reference
    // against.
    changer.setSlider(&slider);  // a reference in scene data
    eng.Tick(0.02f);
    EXPECT_EQ(image.color(), authored) << "no colour before the first change";

    slider.setValue(0.25f);
    // A quarter of the way from red to blue: red 1 - 0.25 = 0.75 and blue 0.25, while the single
    // alpha key holds 0.5 throughout.
    EXPECT_EQ(image.color(), (engine::Color{0.75f, 0, 0.25f, 0.5f}));
}

}  // namespace
