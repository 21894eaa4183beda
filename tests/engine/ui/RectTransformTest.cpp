// Rectangles of interface elements: anchors, pivot, anchored position and size, nested,
// scaled, moved through the transform, and on a world canvas seen through the camera.
#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/scene/SceneSerializer.h"
#include "engine/ui/UiTestSupport.h"

namespace ui_test {
namespace {

using engine::RectTransform;
using engine::UiRect;
using engine::Vec2;

// Checks how anchors, pivot, position and size turn into a rectangle, with expected numbers worked
// out by hand for a 540×960 screen. A table of cases covers the plain arithmetic on the screen,
// and the tests after it change parents, scales, transforms and canvases and ask the same element
// again. Two spaces are in use: canvasRect has its origin at the canvas centre with y up and
// reports the bottom-left corner, while screenRect is in pixels from the top left with y down. The
// last tests load scene text into an engine of their own, without the fixture.
void ExpectRect(const UiRect& actual, const UiRect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

// One row of the table below. The two placements are handed to Element in turn, parent first, and
// the text is shown when a comparison fails.
struct LayoutCase {
    const char* what;
    Placement parent;    // on the screen canvas
    Placement child;     // on the parent
    UiRect childScreen;  // x, y top-left, y down
};

class RectLayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, PlacesTheChildOnTheScreen) {
    const LayoutCase& c = GetParam();
    auto& parent = Element(*canvasObject, "Parent", c.parent);
    auto& child = Element(parent, "Child", c.child);
    const auto screen = child.GetComponent<RectTransform>()->screenRect();
    // screenRect gives an optional, so the test has to stop here when it is empty, before the
    // value is read.
    ASSERT_TRUE(screen.has_value());
    ExpectRect(*screen, c.childScreen, c.what);
}

// The parent {anchors, pivot, position, size} fills the whole screen unless a case says otherwise.
const Placement kFull{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

// The size is the span between the anchors plus the size delta, and the pivot is the point of the
// rectangle that the position places. For the bottom half case the parent covers x -50 to 150 and
// y -50 to 50 in canvas space. The child's anchors span 200×50 of it, narrowed by 20 to 180×50
// around (50, -25), so its left edge is at -40 and its top at 0. On the screen that is 270 - 40 =
// 230 and 480 - 0 = 480.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayoutTest,
    ::testing::Values(LayoutCase{"centred fixed size",
                                 kFull,
                                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}},
                                 {220, 455, 100, 50}},
                      LayoutCase{"stretched with insets",
                                 kFull,
                                 {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}},
                                 {10, 20, 520, 920}},
                      LayoutCase{"pinned top-left by its top-left corner",
                                 kFull,
                                 {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 40}},
                                 {10, 10, 100, 40}},
                      LayoutCase{"pinned bottom-right by its bottom-right corner",
                                 kFull,
                                 {{1, 0}, {1, 0}, {1, 0}, {-5, 5}, {60, 30}},
                                 {475, 925, 60, 30}},
                      LayoutCase{"top strip", kFull, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}}, {0, 0, 540, 80}},
                      LayoutCase{"pivot moves the rectangle, not the anchor point",
                                 kFull,
                                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}},
                                 {270, 430, 100, 50}},
                      LayoutCase{"bottom half of a moved parent, narrowed",
                                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {200, 100}},
                                 {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-20, 0}},
                                 {230, 480, 180, 50}},
                      LayoutCase{"right edge of a parent with a corner pivot",
                                 {{0, 0}, {0, 0}, {0, 0}, {20, 20}, {200, 100}},
                                 {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {40, 40}},
                                 {170, 870, 40, 40}}));

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, SizeFollowsTheParentOnlyThroughStretchedAnchors) {
    auto& parent = Element(*canvasObject, "Parent", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    auto& stretched =
        *Element(parent, "Stretched", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10}}).GetComponent<RectTransform>();
    auto& fixed = *Element(parent, "Fixed", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {30, 20}})
                       .GetComponent<RectTransform>();
    // The stretched child adds its delta of -10 to the parent's new size, giving 390×290, while
    // equal anchors span nothing and leave the other child at its delta of 30×20.
    parent.GetComponent<RectTransform>()->setSizeDelta({400, 300});
    EXPECT_EQ(stretched.size(), (Vec2{390, 290}));
    EXPECT_EQ(fixed.size(), (Vec2{30, 20}));
    // Setting a size works backwards to the delta that yields it under the current parent: 100 -
    // 400 = -300 and 50 - 300 = -250.
    stretched.setSize({100, 50});
    EXPECT_EQ(stretched.sizeDelta(), (Vec2{-300, -250}));
    EXPECT_EQ(stretched.size(), (Vec2{100, 50}));
}

TEST_F(RectTransformTest, ScaleAndRotationOfParentsReachTheChild) {
    auto& parent = Element(*canvasObject, "Parent", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}});
    auto& child = *Element(parent, "Child", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {25, 0}, {20, 20}})
                       .GetComponent<RectTransform>();
    // The parent's scale acts on the child's offset as well as its size: the centre goes from 25
    // to 50 and the width from 20 to 40, so the left edge is 50 - 20 = 30.
    parent.transform().localScale = {2.0f, 2.0f, 1.0f};
    ExpectRect(child.canvasRect(), {30, -20, 40, 40}, "scaled parent");
    parent.transform().localScale = {1.0f, 1.0f, 1.0f};
    // The quarter turn carries the child's centre from (25, 0) to (0, 25). The two point checks
    // below ask at the new place and at the one it left.
    parent.transform().localRotation = 90.0f;  // counter-clockwise: the child swings up
    ExpectRect(child.canvasRect(), {-10, 15, 20, 20}, "turned parent");
    EXPECT_TRUE(child.ContainsScreenPoint(Screen({0, 25})));
    EXPECT_FALSE(child.ContainsScreenPoint(Screen({25, 0})));
}

TEST_F(RectTransformTest, TheTransformHoldsTheLocalPositionAndMovesTheElement) {
    auto& o = Element(*canvasObject, "Box", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {60, 40}, {20, 20}});
    auto& r = *o.GetComponent<RectTransform>();
    // Anchored at the canvas's bottom-left corner, which lies at (-270, -480) from its centre.
    EXPECT_EQ(r.localPosition(), (Vec2{-210, -440}));
    EXPECT_FLOAT_EQ(o.transform().localPosition.x, -210.0f);
    EXPECT_FLOAT_EQ(o.transform().localPosition.y, -440.0f);

    // The anchored position is derived from the transform: the anchor lies at (-270, -480), so a
    // local position of zero reads as (270, 480). The z value has no part in the rectangle and
    // must survive.
    o.transform().localPosition = {0.0f, 0.0f, -3.0f};  // moved the way any object is moved
    EXPECT_EQ(r.anchoredPosition(), (Vec2{270, 480}));
    EXPECT_FLOAT_EQ(o.transform().localPosition.z, -3.0f);
    r.setAnchoredPosition({10, 10});
    EXPECT_EQ(r.localPosition(), (Vec2{-260, -470}));
    r.setLocalPosition({5, 5});
    EXPECT_EQ(r.anchoredPosition(), (Vec2{275, 485}));
}

TEST_F(RectTransformTest, ObjectsWithoutARectanglePassTheirParentsOnMovedByTheirTransform) {
    auto& parent = Element(*canvasObject, "Parent", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    auto& plain = eng.CreateObject("Plain", &parent);
    // The anchors of the child refer to the nearest rectangle above, the parent's, shifted by this
    // object. The parent's corner (100, 50) becomes (110, 55), and a 20×10 child hanging from it
    // by its own corner starts at (90, 45).
    plain.transform().localPosition = {10.0f, 5.0f, 0.0f};
    auto& child = *Element(plain, "Child", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 10}}).GetComponent<RectTransform>();
    ExpectRect(child.canvasRect(), {90, 45, 20, 10}, "top-right corner of the parent, moved");
}

// Placements are kept between changes: each way of changing what they depend on, after the last
// one was worked out, must reach the child.
TEST_F(RectTransformTest, KeptPlacementsFollowEveryChangeAbove) {
    auto& world = eng.CreateObject("World canvas");
    auto& wc = world.AddComponent<engine::Canvas>();
    wc.setRenderMode(engine::CanvasRenderMode::worldSpace);
    wc.setSize({200, 100});
    auto& parentObject = Element(world, "Parent", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto& parent = *parentObject.GetComponent<RectTransform>();
    auto& plain = eng.CreateObject("Plain", &parentObject);
    auto& child = *Element(plain, "Child", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 10}}).GetComponent<RectTransform>();
    // Reading the rectangle after each change matters as much as the check: it makes sure a
    // placement has been worked out and kept before the next change has to replace it.
    ExpectRect(child.canvasRect(), {80, 40, 20, 10}, "top-right corner of the canvas");
    wc.setSize({400, 100});
    ExpectRect(child.canvasRect(), {180, 40, 20, 10}, "a wider canvas");
    parent.setSizeDelta({-200, 0});
    ExpectRect(child.canvasRect(), {80, 40, 20, 10}, "a narrower parent");
    plain.setLocalPosition({-10, 0, 0});
    ExpectRect(child.canvasRect(), {70, 40, 20, 10}, "moved by the object between");
    // The scale applies to everything below the parent, so the edges double from (70, 40) to (140,
    // 80) together with the size. The offset of the object between doubles too.
    parentObject.setLocalScale({2, 2, 1});
    ExpectRect(child.canvasRect(), {140, 80, 40, 20}, "a scaled parent");
    // The reference is taken first and the rectangle read again after it, so the write below
    // happens with a kept placement in force and without another call to transform() that could
    // give notice of it.
    engine::Transform& held = parentObject.transform();
    ExpectRect(child.canvasRect(), {140, 80, 40, 20}, "the same, asked again");
    held.localScale = {1, 1, 1};
    ExpectRect(child.canvasRect(), {70, 40, 20, 10}, "the scale written through a reference taken before");
    EXPECT_EQ(child.size(), (Vec2{20, 10}));
}

TEST_F(RectTransformTest, AWorldCanvasIsSeenThroughTheCamera) {
    auto& cameraObject = eng.CreateObject("Camera");
    cameraObject.AddComponent<engine::Camera>();  // half-height 5: 96 pixels per unit
    auto& world = eng.CreateObject("Bubble");
    world.transform().localPosition = {1.0f, 2.0f, 0.0f};
    world.transform().localScale = {0.01f, 0.01f, 1.0f};
    auto& wc = world.AddComponent<engine::Canvas>();
    wc.setRenderMode(engine::CanvasRenderMode::worldSpace);
    wc.setSize({200, 100});
    auto& child = *Element(world, "Icon", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}})
                       .GetComponent<RectTransform>();

    const auto screen = child.screenRect();
    ASSERT_TRUE(screen.has_value());
    // At 96 pixels per unit, (1, 2) is 270 + 96 = 366 across and 480 - 192 = 288 down. The icon is
    // 100×50 canvas units, which the 0.01 scale makes 1×0.5 world units, or 96×48 pixels.
    ExpectRect(*screen, {366 - 48, 288 - 24, 96, 48}, "centred on the canvas at (1, 2)");
    EXPECT_TRUE(child.ContainsScreenPoint({366, 288}));
    EXPECT_FALSE(child.ContainsScreenPoint({366, 350}));
    auto& full = *Element(world, "Full", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}).GetComponent<RectTransform>();
    // Size is counted in canvas units, so the 0.01 scale of the canvas object does not show in it.
    EXPECT_EQ(full.size(), (Vec2{200, 100}));
}

TEST_F(RectTransformTest, AWorldCanvasWithoutCameraTakesNoTaps) {
    auto& world = eng.CreateObject("Bubble");
    world.AddComponent<engine::Canvas>().setRenderMode(engine::CanvasRenderMode::worldSpace);
    auto& child = *Element(world, "Icon").GetComponent<RectTransform>();
    EXPECT_FALSE(child.screenRect().has_value());
    // The point is the middle of the screen. Without a camera there is no screen rectangle to hold
    // it, and the answer must be a plain no.
    EXPECT_FALSE(child.ContainsScreenPoint({270, 480}));
}

TEST(RectTransformScene, LoadsFromSceneDataAndWritesBackTheSameFields) {
    engine::Engine eng;
    eng.LoadSceneFromJson("Ui", R"({ "objects": [
        { "id": 1, "name": "Canvas", "children": [2],
          "components": [ { "type": "Canvas", "fields": { "_sortingOrder": 2 } } ] },
        { "id": 2, "name": "Bar",
          "components": [
            { "type": "RectTransform", "fields": { "_anchorMin": [0, 1], "_anchorMax": [1, 1], "_pivot": [0.5, 1],
                                                   "_anchoredPosition": [0, -12], "_sizeDelta": [-40, 30] } },
            { "type": "Image", "fields": { "_sprite": "UI/Default/Bar", "_type": "filled", "_fillMethod": "radial360",
                                           "_fillAmount": 1.5, "_color": "#FFBE3C" } } ] } ] })",
                          "ui.json");
    engine::GameObject* bar = eng.activeScene().Find("Canvas/Bar");
    ASSERT_NE(bar, nullptr);
    const auto screen = bar->GetComponent<RectTransform>()->screenRect();
    ASSERT_TRUE(screen.has_value());
    // The anchors span the full width at the top edge: 540 - 40 = 500 wide, 20 from the left, and
    // the position of -12 puts the top 12 pixels down.
    ExpectRect(*screen, {20, 12, 500, 30}, "top bar");
    auto* image = bar->GetComponent<engine::UiImage>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->type(), engine::ImageType::filled);
    EXPECT_EQ(image->fillMethod(), engine::FillMethod::radial360);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);  // clamped
    EXPECT_EQ(bar->GetComponent("Image"), image);
    // The component is found by the more general name too, and both lookups must give the same
    // object.
    EXPECT_EQ(bar->GetComponent("Graphic"), image);

    const nlohmann::json written = engine::SceneSerializer::Write(eng.activeScene());
    // The scene is compared as compact text without spaces, so the searched pieces must be written
    // that way. Enum values have to come out as names, not numbers.
    const std::string text = written.dump();
    EXPECT_NE(text.find(R"("_type":"filled")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("_anchorMin":[0.0,1.0])"), std::string::npos) << text;
}

TEST(RectTransformScene, ABadEnumNameIsNamedWithItsChoices) {
    engine::Engine eng;
    try {
        eng.LoadSceneFromJson("Ui", R"({ "objects": [ { "id": 1, "name": "Icon", "components": [
            { "type": "Image", "fields": { "_type": "tiled" } } ] } ] })",
                              "bad_ui.json");
        // Reached when loading did not throw. FAIL records the failure and returns, so the catch
        // block below is for the expected error type; it wants the file, the field and a valid
        // choice in the message.
        FAIL() << "loaded";
    } catch (const engine::SerializationError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("bad_ui.json"), std::string::npos) << message;
        EXPECT_NE(message.find("_type"), std::string::npos) << message;
        EXPECT_NE(message.find("\"sliced\""), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace ui_test
