/*
 * Checks a filter on an overlay that decides whether the overlay takes a tap or lets it fall
 * through to a target below. The fixture puts the filter and a FixedRect target on separate
 * objects of one engine, and the tests ask the filter directly about points without running a
 * frame. True means the overlay takes the tap, false that the target may get it. The answer
 * depends on the target's rectangle and active state, and on whether a camera is passed to convert
 * the point.
 */
#include "game/world/RaycastFilter.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/world/IInterfaceRect.h"

namespace {

using engine::Vec2;

// An interface element covering a fixed rectangle.
class FixedRect : public engine::Component, public game::IInterfaceRect {
public:
    Vec2 rectMin() const override { return min; }
    Vec2 rectMax() const override { return max; }
    // Corners in screen pixels for the tests that pass no camera; the camera test overwrites them
    // with world units.
    Vec2 min{100.0f, 200.0f};
    Vec2 max{300.0f, 400.0f};
};
REGISTER_COMPONENT(FixedRect, engine::Component);

class RaycastFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        filter = &eng.CreateObject("Overlay").AddComponent<game::RaycastFilter>();
        target = &eng.CreateObject("Highlighted button").AddComponent<FixedRect>();
        filter->setTarget(target);
    }
    engine::Engine eng;
    game::RaycastFilter* filter = nullptr;
    FixedRect* target = nullptr;
};

TEST_F(RaycastFilterTest, OverlayLetsTapsThroughOnlyOverItsTarget) {
    struct Case {
        Vec2 point;
        bool overlayTakesIt;
    };
    // Both corners count as inside, so (300, 400) passes through, while (200, 401) is one pixel
    // past the top edge value and stays with the overlay.
    const Case cases[] = {
        {{200.0f, 300.0f}, false},  // inside: the button below gets it
        {{100.0f, 200.0f}, false},  // on the corner: still inside
        {{300.0f, 400.0f}, false}, {{99.0f, 300.0f}, true}, {{200.0f, 401.0f}, true}, {{10.0f, 10.0f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filter->IsRaycastLocationValid(c.point, nullptr), c.overlayTakesIt) << c.point.x << ", " << c.point.y;
}

TEST_F(RaycastFilterTest, WithoutAnActiveTargetTheOverlayBlocksEverywhere) {
    target->gameObject().SetActive(false);
    // The point is inside the rectangle, so the true answer comes from the target's state and not
    // from its position.
    EXPECT_TRUE(filter->IsRaycastLocationValid({200.0f, 300.0f}, nullptr)) << "target switched off";
    target->gameObject().SetActive(true);
    filter->setTarget(nullptr);
    EXPECT_TRUE(filter->IsRaycastLocationValid({200.0f, 300.0f}, nullptr)) << "no target";
}

TEST_F(RaycastFilterTest, SwitchedOffFilterLeavesTheElementBlockingAsUsual) {
    filter->setEnabled(false);
    EXPECT_TRUE(filter->IsRaycastLocationValid({200.0f, 300.0f}, nullptr));
    filter->setEnabled(true);
    filter->gameObject().SetActive(false);
    EXPECT_TRUE(filter->IsRaycastLocationValid({200.0f, 300.0f}, nullptr));
}

// The same pixel gives opposite answers with and without a camera, which shows that the conversion
// is made: (270, 480) becomes about (10, 0) in the world, inside 9 to 11 by -1 to 1.
TEST_F(RaycastFilterTest, WithAnEventCameraThePointIsTakenIntoTheWorld) {
    // A world-space target of 2×2 units around (10, 0), seen by a camera centred there.
    target->min = {9.0f, -1.0f};
    target->max = {11.0f, 1.0f};
    engine::GameObject& cameraObject = eng.CreateObject("Camera");
    cameraObject.setPosition({10.0f, 0.0f, -10.0f});
    const auto& camera = cameraObject.AddComponent<engine::Camera>();
    EXPECT_FALSE(filter->IsRaycastLocationValid({270.0f, 480.0f}, &camera)) << "the screen centre is over the target";
    EXPECT_TRUE(filter->IsRaycastLocationValid({10.0f, 10.0f}, &camera));
    EXPECT_TRUE(filter->IsRaycastLocationValid({270.0f, 480.0f}, nullptr)) << "taken as screen pixels it is outside";
}

}  // namespace
