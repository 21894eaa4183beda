// The rectangle the tap filters read, and a dimmed overlay whose filter lets taps through only
// over the element it targets.
#include "game/ui/UiInterfaceRect.h"

#include <gtest/gtest.h>

#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiTestSupport.h"
#include "game/world/RaycastFilter.h"

namespace ui_test {
namespace {

using engine::Vec2;

class UiInterfaceRectTest : public UiTest {};

TEST_F(UiInterfaceRectTest, TheRectangleIsTheElementsOnTheScreenWithItsScale) {
    auto& element = Element(*canvasObject, "Frame", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 40}, {100, 60}});
    const auto& rect = element.AddComponent<game::UiInterfaceRect>();
    // The centre (270, 480) moves 30 right and 40 up, and up lowers y on the screen: (300, 440).
    // Taking off half the size, 50 and 30, gives (250, 410).
    EXPECT_EQ(rect.rectMin(), (Vec2{270 + 30 - 50, 480 - 40 - 30}));
    EXPECT_EQ(rect.rectMax(), (Vec2{270 + 30 + 50, 480 - 40 + 30}));
    // Scaling about the centred pivot doubles the half size to 100 and 60, so the corner moves to
    // (200, 380). No tick comes between, so the rectangle must follow the transform when read.
    element.transform().localScale = {2.0f, 2.0f, 1.0f};
    EXPECT_EQ(rect.rectMin(), (Vec2{270 + 30 - 100, 480 - 40 - 60}));
}

TEST_F(UiInterfaceRectTest, AnOverlayWithAFilterLetsTapsThroughOnlyOverItsTarget) {
    engine::Button& target = MakeButton(*canvasObject, "Target", {0, 0});
    engine::Button& other = MakeButton(*canvasObject, "Other", {0, 200});
    // The hole is 70 high and centred, reaching only 35 up, so a tap at 200 falls outside it.
    auto& hole = Element(*canvasObject, "Pointer", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {110, 70}});
    // Stretched over the whole canvas and created last, so it lies in front of both buttons; only
    // the filter can let a tap past it.
    auto& overlay = Element(*canvasObject, "Overlay", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    overlay.AddComponent<engine::UiImage>().setColor({0, 0, 0, 0.6f});
    overlay.AddComponent<game::RaycastFilter>().setTarget(&hole.AddComponent<game::UiInterfaceRect>());

    const engine::Graphic* overTarget = engine::UiRaycaster::RaycastFront(eng, Screen({0, 0}));
    ASSERT_NE(overTarget, nullptr);
    EXPECT_EQ(&overTarget->gameObject(), &target.gameObject());
    const engine::Graphic* overOther = engine::UiRaycaster::RaycastFront(eng, Screen({0, 200}));
    ASSERT_NE(overOther, nullptr);
    EXPECT_EQ(&overOther->gameObject(), &overlay) << "the other button lies under the dimmed part";
    EXPECT_NE(&overOther->gameObject(), &other.gameObject());
}

}  // namespace
}  // namespace ui_test
