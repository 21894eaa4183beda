// Sliders: the value stays in its range, the fill follows it, changes are announced once,
// and pressing or dragging along the slider sets it.
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "engine/ui/UiTestSupport.h"

namespace ui_test {
namespace {

using engine::RectTransform;
using engine::Slider;
using engine::Vec2;

// Drives a slider through its setters, through the pointer, through configured actions and from
// scene data, and reads the outcome from its value, from the width of its fill and from the list
// of announced values. The constructor nests bar, fill area and fill, and attaches the slider to
// the bar. The area is 400 - 20 = 380 wide, so with the starting range of 0 to 1 the fill width is
// 380 times the value. The listener is attached after the fill is set, and the list grows by one
// entry for each announcement.
class SliderTest : public UiTest {
protected:
    SliderTest() {
        // A 400×40 bar centred on the screen: background, a fill area inset by 10 on each
        // side, the fill inside it.
        auto& bar = Element(*canvasObject, "Bar", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40}});
        bar.AddComponent<engine::UiImage>();
        auto& area = Element(bar, "Fill Area", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0}});
        auto& fill = Element(area, "Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        fill.AddComponent<engine::UiImage>();
        slider = &bar.AddComponent<Slider>();
        fillRect = fill.GetComponent<RectTransform>();
        slider->setFillRect(fillRect);
        slider->onValueChanged += engine::Delegate<float>::FromCallable([this](float v) { changes.push_back(v); });
    }
    float FillWidth() const { return fillRect->size().x; }

    Slider* slider = nullptr;
    RectTransform* fillRect = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, TheValueIsClampedAndTheFillFollowsIt) {
    struct Case {
        float set, value, fillWidth;
    };
    // After clamping, each value differs from the one before it, so four settings give four
    // announcements. The list holds the clamped values: 1.5 is announced as 1 and -3 as 0.
    for (const Case& c :
         {Case{0.25f, 0.25f, 95.0f}, Case{1.5f, 1.0f, 380.0f}, Case{-3.0f, 0.0f, 0.0f}, Case{0.5f, 0.5f, 190.0f}}) {
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value) << c.set;
        EXPECT_NEAR(FillWidth(), c.fillWidth, 1e-3f) << c.set;
        EXPECT_FLOAT_EQ(fillRect->anchorMin().x, 0.0f);
    }
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1.0f, 0.0f, 0.5f}));
    // The value is 0.5 already, so this is silent. Then 7 is clamped to 1 and is the fifth
    // announcement, and the silent setter moves the fill to 0.1 × 380 = 38 without a sixth.
    slider->setValue(0.5f);
    slider->setValue(7.0f);
    slider->setValue(9.0f);  // still the maximum: no second announcement
    EXPECT_EQ(changes.size(), 5u);
    slider->SetValueWithoutNotify(0.1f);
    EXPECT_EQ(changes.size(), 5u);
    EXPECT_NEAR(FillWidth(), 38.0f, 1e-3f);
}

TEST_F(SliderTest, RangesWholeNumbersAndDirections) {
    slider->setRange(10.0f, 20.0f);
    EXPECT_FLOAT_EQ(slider->value(), 10.0f) << "clamped into the new range";
    slider->setWholeNumbers(true);
    // Rounded to the nearest whole number, 15, which is (15 - 10) / (20 - 10) = 0.5 of the range.
    // Reversing the direction then keeps the right anchor at 1 and moves the left one.
    slider->setValue(14.6f);
    EXPECT_FLOAT_EQ(slider->value(), 15.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
    slider->setDirection(engine::SliderDirection::rightToLeft);
    EXPECT_FLOAT_EQ(fillRect->anchorMin().x, 0.5f);
    EXPECT_FLOAT_EQ(fillRect->anchorMax().x, 1.0f);
    slider->setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider->value(), 10.0f) << "not a number counts as the minimum";
}

TEST_F(SliderTest, AFilledImageFillShowsTheValueAsItsFillAmount) {
    auto* image = fillRect->GetComponent<engine::UiImage>();
    image->setType(engine::ImageType::filled);
    // While the image was not of the filled type, the slider showed its value by moving these
    // anchors. They are put back to the full area, because from now on the slider leaves them
    // alone and writes the fill amount.
    fillRect->setAnchors({0, 0}, {1, 1});
    slider->setValue(0.3f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.3f);
    EXPECT_NEAR(FillWidth(), 380.0f, 1e-3f) << "the rectangle stays whole";
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueAlongTheFillArea) {
    // The fill area runs from x = -190 to 190 in canvas space.
    Press(Screen({-190 + 95, 0}));
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    eng.input().PointerMove(Screen({400, 0}));
    eng.Tick(0.02f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    Release(Screen({400, 0}));
    eng.input().PointerMove(Screen({-190, 0}));
    eng.Tick(0.02f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "moving without a press changes nothing";

    slider->setInteractable(false);
    // The middle of the bar would mean 0.5 if the slider still took input.
    Tap(Screen({0, 0}));
    EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "a progress bar is not moved by taps";
}

TEST_F(SliderTest, ConfiguredActionsReceiveTheNewValue) {
    auto& probeObject = eng.CreateObject("Probe");
    auto& probe = probeObject.AddComponent<UiTestProbe>();
    // An action without an argument of its own is given the slider's value, while the second keeps
    // its configured 3. They run in the order they were added.
    slider->onValueChangedActions().push_back({&probeObject, "UiTestProbe", "TakeFloat", {}});
    slider->onValueChangedActions().push_back({&probeObject, "UiTestProbe", "TakeInt", 3});
    slider->setValue(0.5f);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"float " + std::to_string(0.5f), "int 3"}));
}

TEST_F(SliderTest, ASceneFileSliderShowsItsAuthoredValue) {
    eng.LoadSceneFromJson("Ui", R"({ "objects": [
        { "id": 1, "name": "Canvas", "children": [2], "components": [ { "type": "Canvas" } ] },
        { "id": 2, "name": "Bar", "children": [3],
          "components": [ { "type": "RectTransform", "fields": { "_sizeDelta": [200, 20] } },
                          { "type": "Slider", "fields": { "_value": 0.75, "_interactable": false,
                                                          "_fillRect": { "ref": 3, "component": "RectTransform" } } } ] },
        { "id": 3, "name": "Fill",
          "components": [ { "type": "RectTransform", "fields": { "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0] } },
                          { "type": "Image", "fields": { "_sprite": "UI/Default/Bar", "_type": "sliced" } } ] } ] })",
                          "slider.json");
    auto* fill = eng.activeScene().Find("Canvas/Bar/Fill");
    ASSERT_NE(fill, nullptr);
    // No frame has run since loading, so the fill must already match the value: 0.75 × 200 = 150.
    EXPECT_NEAR(fill->GetComponent<RectTransform>()->size().x, 150.0f, 1e-3f);
}

}  // namespace
}  // namespace ui_test
