/*
 * Loads a small slot scene from JSON, passes one or more amounts to its handler and checks the
 * icon, the label text and whether the badge around the label is active. Each case gets its own
 * engine and scene, so only the amounts within one case can influence each other.
 */
#include "game/ui/IconAmountHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace {

// A slot as the bubbles author it: the icon, and the count in a badge.
constexpr const char* kScene = R"({ "scene": "Slot", "objects": [
  { "id": 1, "name": "Canvas", "children": [2], "components": [ { "type": "Canvas" } ] },
  { "id": 2, "name": "Slot", "children": [3, 4], "components": [ { "type": "RectTransform" },
    { "type": "IconAmountHandler", "fields": { "_icon": { "ref": 3, "component": "Image" },
                                               "_amountText": { "ref": 5, "component": "Text" } } } ] },
  { "id": 3, "name": "Icon", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
  { "id": 4, "name": "Badge", "children": [5], "components": [ { "type": "RectTransform" }, { "type": "Image" } ] },
  { "id": 5, "name": "Amount", "components": [ { "type": "RectTransform" }, { "type": "Text", "fields": { "_text": "?" } } ] } ] })";

struct SetCase {
    const char* name;
    std::vector<int> amounts;  // passed in turn; the last one is checked
    bool badgeShown;
    // Text expected after the last call. A negative amount leaves the label as it was, so the
    // expected text is then the "?" authored in the scene or the count set before.
    std::string label;
};

class IconAmountHandlerTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(IconAmountHandlerTest, ShowsTheSpriteAndTheCountOrHidesTheBadge) {
    engine::Engine eng;
    eng.LoadSceneFromJson("Slot", kScene, "Slot.json");
    eng.Tick(0.02f);
    auto* slot = eng.FindObjectOfType<game::IconAmountHandler>();
    ASSERT_NE(slot, nullptr);
    // The badge is the label's parent and is not among the handler's fields in the scene, so the
    // test looks it up by its path of object names.
    engine::GameObject& badge = *eng.activeScene().Find("Canvas/Slot/Badge");
    ASSERT_NE(slot->amountText(), nullptr);
    // All amounts go to the same handler, so a later call has to undo what an earlier one did:
    // after {-1, 3} the badge must be back.
    for (int amount : GetParam().amounts) slot->Set("Sprites/ResourceIcons/coffee", amount);
    EXPECT_EQ(slot->icon()->sprite(), "Sprites/ResourceIcons/coffee");
    EXPECT_EQ(badge.activeSelf(), GetParam().badgeShown);
    EXPECT_TRUE(slot->amountText()->gameObject().activeSelf()) << "the badge hides, not the label";
    EXPECT_EQ(slot->amountText()->text(), GetParam().label);
}

// Zero still shows the badge; only amounts below zero hide it. The lambda supplies the last part
// of each test's name, which must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(Amounts, IconAmountHandlerTest,
                         ::testing::Values(SetCase{"Zero", {0}, true, "0"}, SetCase{"One", {1}, true, "1"},
                                           SetCase{"Several", {12}, true, "12"}, SetCase{"Negative", {-1}, false, "?"},
                                           SetCase{"CountAfterHidden", {-1, 3}, true, "3"},
                                           SetCase{"HiddenAfterCount", {2, -5}, false, "2"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
