// A horizontal layout group lines its children up by their layout sizes.
#include <gtest/gtest.h>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiTestSupport.h"

namespace ui_test {
namespace {

using engine::HorizontalLayoutGroup;
using engine::LayoutElement;
using engine::RectTransform;
using engine::UiRect;
using engine::Vec2;

// Gives a 300 wide row a horizontal layout group, adds children of chosen minimum and preferred
// widths, and checks where they come to rest. The constructor makes the row and its group, Child
// adds elements to that row, and Expect compares them in row coordinates through InRow. The first
// tests call Arrange themselves and read the result at once, while the tests about frames and
// scene data run engine ticks, so that the group has to act by itself. Children are placed in the
// order they were added.
class LayoutGroupTest : public UiTest {
protected:
    LayoutGroupTest() {
        // A 300×100 row whose left edge is at canvas x = -150 and top at y = 50.
        row = &Element(*canvasObject, "Row", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 100}});
        group = &row->AddComponent<HorizontalLayoutGroup>();
    }
    // A child with a layout element (min, preferred; negative = unset) and a starting size.
    RectTransform& Child(const std::string& name, float minWidth, float preferredWidth, Vec2 size = {10, 20}) {
        // The child starts in the middle of the row, so one of the default size that the group
        // left alone would read x 145 and width 10.
        auto& o = Element(*row, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size});
        auto& e = o.AddComponent<LayoutElement>();
        e.setMinWidth(minWidth);
        e.setPreferredWidth(preferredWidth);
        return *o.GetComponent<RectTransform>();
    }
    // x from the row's left edge, y down from its top edge.
    static UiRect InRow(const RectTransform& r) {
        const UiRect c = r.canvasRect();
        // Canvas y grows upwards, so the top edge is yMax. The 150 and 50 belong to the row as the
        // constructor made it: after a resize the distances still count from the old left edge,
        // and the test must allow for that itself.
        return {c.x + 150.0f, 50.0f - c.yMax(), c.width, c.height};
    }
    static void Expect(const RectTransform& r, float x, float width, const char* what) {
        const UiRect got = InRow(r);
        EXPECT_NEAR(got.x, x, 1e-3f) << what;
        EXPECT_NEAR(got.width, width, 1e-3f) << what;
    }

    engine::GameObject* row = nullptr;
    HorizontalLayoutGroup* group = nullptr;
};

TEST_F(LayoutGroupTest, ChildrenGetTheirPreferredWidthsWithPaddingAndSpacing) {
    group->setPadding({10, 10, 5, 5});
    group->setSpacing(8);
    auto& a = Child("A", -1, 50);
    auto& b = Child("B", 20, 80);
    auto& c = Child("C", -1, 40);
    // The row needs 10 + 50 + 8 + 80 + 8 + 40 + 10 = 206 of its 300, so preferred widths fit and
    // 94 stay empty on the right.
    group->Arrange();
    Expect(a, 10, 50, "first");
    Expect(b, 68, 80, "second");
    Expect(c, 156, 40, "third");
    EXPECT_NEAR(InRow(a).y, 5, 1e-3f) << "upper alignment: at the top padding";
    EXPECT_NEAR(InRow(a).height, 20, 1e-3f) << "heights are kept";
}

TEST_F(LayoutGroupTest, ANarrowRowShrinksChildrenTowardsTheirMinimum) {
    // Preferred 200 + 200, minimum 100 + 50: the 300 available lie (300 - 150) / (400 - 150)
    // = 0.6 of the way from the minimums to the preferred widths.
    auto& a = Child("A", 100, 200);
    auto& b = Child("B", 50, 200);
    group->Arrange();
    Expect(a, 0, 160, "100 + 0.6 × 100");
    Expect(b, 160, 140, "50 + 0.6 × 150");
    group->Arrange();
    Expect(b, 160, 140, "arranging again changes nothing");
    // The minimums now add up to 100 + 50 + 200 = 350. Nothing is squeezed further: B ends at 150
    // and C runs to 350, 50 past the right edge.
    auto& c = Child("C", 200, 200);
    group->Arrange();
    Expect(a, 0, 100, "below the minimums everything gets its minimum");
    Expect(c, 150, 200, "and the row overflows");
}

TEST_F(LayoutGroupTest, LeftOverRoomGoesToFlexibleChildrenOrToTheAlignment) {
    auto& a = Child("A", -1, 60);
    auto& b = Child("B", -1, 40);
    group->setChildAlignment(engine::TextAnchor::middleCenter);
    group->Arrange();
    Expect(a, 100, 60, "centred: 200 left over, 100 on each side");
    Expect(b, 160, 40, "centred");
    EXPECT_NEAR(InRow(a).y, 40, 1e-3f) << "centred vertically in 100";

    // Once a child is flexible nothing is left for the alignment to divide, so A returns to 0
    // although the group is still set to middleCenter.
    b.GetComponent<LayoutElement>()->setFlexibleWidth(1);
    group->Arrange();
    Expect(a, 0, 60, "a flexible child takes the room");
    Expect(b, 60, 240, "40 + 200");
}

TEST_F(LayoutGroupTest, ChildrenWithoutLayoutElementsKeepTheirSizeAndIgnoredOrInactiveOnesAreSkipped) {
    auto& a = Child("A", -1, 50);
    // Stretched anchors make the size the row's size plus the delta: 300 - 250 = 50 wide, 100 - 60
    // = 40 high. The group must place the child without changing either.
    auto& plain =
        *Element(*row, "Plain", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-250, -60}}).GetComponent<RectTransform>();
    auto& ignored = Child("Ignored", -1, 70);
    ignored.GetComponent<LayoutElement>()->setIgnoreLayout(true);
    const UiRect ignoredBefore = ignored.canvasRect();
    auto& hidden = Child("Hidden", -1, 30);
    hidden.gameObject().SetActive(false);
    auto& c = Child("C", -1, 20);
    group->Arrange();
    Expect(a, 0, 50, "first");
    Expect(plain, 50, 50, "keeps the width it had under stretched anchors");
    EXPECT_NEAR(plain.size().y, 40, 1e-3f);
    Expect(c, 100, 20, "inactive and ignored children take no room");
    EXPECT_EQ(ignored.canvasRect(), ignoredBefore);
}

TEST_F(LayoutGroupTest, ControlledHeightsAndForcedExpansion) {
    group->setChildControlHeight(true);
    group->setChildForceExpandHeight(true);
    // Top and bottom padding take 20 of the row's 100, which leaves 80 for a child whose height
    // the group controls.
    group->setPadding({0, 0, 10, 10});
    auto& a = Child("A", -1, 50);
    group->Arrange();
    EXPECT_NEAR(InRow(a).height, 80, 1e-3f);
    EXPECT_NEAR(InRow(a).y, 10, 1e-3f);

    group->setChildForceExpandWidth(true);
    auto& b = Child("B", -1, 50);
    group->Arrange();
    Expect(a, 0, 150, "the 200 left over shared evenly");
    Expect(b, 150, 150, "shared evenly");
}

TEST_F(LayoutGroupTest, TheGroupArrangesAtTheEndOfEveryFrameAndNestedGroupsFollow) {
    auto& a = Child("A", -1, 100);
    auto& inner = a.gameObject().AddComponent<HorizontalLayoutGroup>();
    inner.setChildAlignment(engine::TextAnchor::upperRight);
    auto& icon = *Element(a.gameObject(), "Icon", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {30, 10}})
                      .GetComponent<RectTransform>();
    eng.Tick(0.02f);
    Expect(a, 0, 100, "arranged by the frame");
    Expect(icon, 70, 30, "right-aligned in the 100 wide child");
    // The outer group has to run before the inner one within the tick; in the other order the icon
    // would be aligned to the old width and stay at 70.
    a.GetComponent<LayoutElement>()->setPreferredWidth(200);
    eng.Tick(0.02f);
    Expect(icon, 170, 30, "the inner group follows its new width in the same frame");
}

// A settled row is arranged again after any change it depends on, however it was made.
TEST_F(LayoutGroupTest, EveryChangeAfterASettledFrameIsArrangedByTheNextFrame) {
    auto& a = Child("A", -1, 50);
    auto& b = Child("B", -1, 50);
    // The first frame takes up the change and the second finds nothing new, so the next change
    // meets a row at rest.
    const auto settle = [&] {
        eng.Tick(0.02f);
        eng.Tick(0.02f);
    };
    settle();
    Expect(b, 50, 50, "start");

    a.gameObject().transform().localPosition.x += 40;  // moved through the transform
    settle();
    Expect(a, 0, 50, "put back");
    a.setAnchoredPosition({500, 0});  // moved through the rectangle
    settle();
    Expect(a, 0, 50, "put back again");

    a.GetComponent<LayoutElement>()->setIgnoreLayout(true);
    settle();
    Expect(b, 0, 50, "after a child the layout ignores");
    a.GetComponent<LayoutElement>()->setIgnoreLayout(false);
    settle();
    Expect(b, 50, 50, "after it counts again");
    a.gameObject().SetActive(false);
    settle();
    Expect(b, 0, 50, "after an inactive child");
    // No settle follows here, so the check after C is added also covers the return of A: A from 0,
    // B from 50, C from 100.
    a.gameObject().SetActive(true);

    auto& c = Child("C", -1, 30);
    c.gameObject().SetParent(nullptr);
    c.gameObject().SetParent(row);  // a child added after the others
    settle();
    Expect(c, 100, 30, "the new child");
    eng.Destroy(b.gameObject());
    settle();
    Expect(c, 50, 30, "after a destroyed child");

    c.GetComponent<LayoutElement>()->setFlexibleWidth(1);
    // Narrowing from 300 to 200 moves the left edge from -150 to -100. InRow still measures from
    // -150, hence the extra 50 in the next two expectations. A keeps 50 of the 200 and C gets 150,
    // or 140 once the spacing is 10.
    row->GetComponent<RectTransform>()->setSizeDelta({200, 100});  // the row narrows about its centre
    settle();
    Expect(c, 50 + 50, 150, "the flexible child takes what is left");
    group->setSpacing(10);
    settle();
    Expect(c, 60 + 50, 140, "spacing");
}

TEST_F(LayoutGroupTest, LoadsFromSceneData) {
    eng.LoadSceneFromJson("Ui", R"({ "objects": [
        { "id": 1, "name": "Canvas", "children": [2], "components": [ { "type": "Canvas" } ] },
        { "id": 2, "name": "Icons", "children": [3, 4],
          "components": [ { "type": "RectTransform", "fields": { "_sizeDelta": [200, 60] } },
                          { "type": "HorizontalLayoutGroup",
                            "fields": { "_spacing": 10, "_childAlignment": "middleCenter",
                                        "_padding": { "left": 5, "right": 5, "top": 0, "bottom": 0 } } } ] },
        { "id": 3, "name": "Coffee", "components": [ { "type": "RectTransform" },
                                                     { "type": "LayoutElement", "fields": { "_preferredWidth": 40 } } ] },
        { "id": 4, "name": "Donut", "components": [ { "type": "RectTransform" },
                                                    { "type": "LayoutElement", "fields": { "_preferredWidth": 40 } } ] } ] })",
                          "icons.json");
    eng.Tick(0.02f);
    auto* donut = eng.activeScene().Find("Canvas/Icons/Donut");
    ASSERT_NE(donut, nullptr);
    const UiRect r = donut->GetComponent<RectTransform>()->canvasRect();
    // This x is in canvas space, not row space. The room left over is 200 - 10 - 80 - 10 = 100, so
    // x = -100 + 5 + 50 + 40 + 10 = 5.
    EXPECT_NEAR(r.x, 5.0f, 1e-3f)
        << "left edge -100, padding 5, half of the 100 left over, the first icon and the spacing";
    EXPECT_NEAR(r.width, 40.0f, 1e-3f);
}

}  // namespace
}  // namespace ui_test
