/*
 * Drives a TutorialHandler the way scene data does, by method name and argument, and checks where
 * its pointer, arrow and backdrop end up. Each fixture test builds a small overlay from JSON,
 * calls methods through a ConfiguredAction and reads the results from the UI components. The arrow
 * is placed from the pointer's position, scaled size and the assist distance at the moment it is
 * told to move, so the order of calls matters. The last test parses vectors directly, under a
 * locale that writes decimals with a comma.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ConfiguredAction.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/tutorial/TutorialHandler.h"

namespace game {
namespace {

// A tutorial overlay on a screen canvas: the pointer 200 × 100 at the centre, an arrow whose
// graphic is 80 long, a grey backdrop; a state machine of two steps, so that nothing runs.
class TutorialPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler finds its parts through the id references. The Arrow rect has no size of its
        // own; its child sprite has the 80 that counts as the arrow's length. Fields left out keep
        // their defaults, which the tests rely on: position 0, scale 1, pivot and anchors 0.5.
        const std::string json = R"({ "scene": "Overlay", "objects": [
            { "id": 1, "name": "Canvas", "children": [2], "components": [
                { "type": "Canvas", "fields": { "_renderMode": "screenSpace" } } ] },
            { "id": 2, "name": "Tutorial", "children": [3, 4, 6, 7], "components": [
                { "type": "RectTransform" },
                { "type": "TutorialHandler", "fields": {
                    "_stateController": { "ref": 7, "component": "StateController" },
                    "_pointer": { "ref": 3, "component": "Image" },
                    "_pointerSprites": ["UI/frame", "UI/round_frame"],
                    "_arrow": { "ref": 4, "component": "RectTransform" },
                    "_arrowAssist": 10,
                    "_darken": { "ref": 6, "component": "Image" } } } ] },
            { "id": 3, "name": "Pointer", "components": [
                { "type": "RectTransform", "fields": { "_sizeDelta": [200, 100] } }, { "type": "Image" } ] },
            { "id": 4, "name": "Arrow", "children": [5], "components": [ { "type": "RectTransform" } ] },
            { "id": 5, "name": "Arrow Sprite", "components": [
                { "type": "RectTransform", "fields": { "_sizeDelta": [40, 80] } }, { "type": "Image" } ] },
            { "id": 6, "name": "Darken", "components": [ { "type": "RectTransform" },
                { "type": "Image", "fields": { "_color": [0.1, 0.2, 0.3, 0.7] } } ] },
            { "id": 7, "name": "Steps", "children": [8, 9], "components": [ { "type": "StateController" } ] },
            { "id": 8, "name": "Step 0", "components": [ { "type": "State" } ] },
            { "id": 9, "name": "Step 1", "components": [ { "type": "State" } ] } ] })";
        eng.LoadSceneFromJson("Overlay", json, "Overlay.json");
        // One frame lets the components start before anything is called on them.
        eng.Tick(0.02f);
        engine::GameObject& tutorial = *eng.activeScene().Find("Canvas/Tutorial");
        handler = tutorial.GetComponent<TutorialHandler>();
        pointer = tutorial.Find("Pointer")->GetComponent<engine::RectTransform>();
        arrow = tutorial.Find("Arrow")->GetComponent<engine::RectTransform>();
        darken = tutorial.Find("Darken")->GetComponent<engine::UiImage>();
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs with a
        // null pointer here.
        ASSERT_TRUE(handler && pointer && arrow && darken);
    }

    // A state action as the scene writes it.
    void Call(const std::string& method, engine::ActionArgument argument) {
        // Goes through the lookup by name and the argument conversion, so a renamed method or an
        // argument type that no longer fits fails here too.
        engine::ConfiguredAction action;
        action.target = &handler->gameObject();
        action.component = "TutorialHandler";
        action.method = method;
        action.argument = std::move(argument);
        action.Invoke();
    }

    engine::Engine eng;
    // This pointer and the three below refer to components owned by the scene in eng.
    TutorialHandler* handler = nullptr;
    engine::RectTransform* pointer = nullptr;
    engine::RectTransform* arrow = nullptr;
    engine::UiImage* darken = nullptr;
};

// On a straight side the arrow's centre lies half the pointer plus half the arrow plus the assist
// away: Bot Mid gives -(50 + 40 + 10) = -100. At a corner, half of that 50 is added on each axis:
// Top Left gives x = -(100 + 25) = -125 and y = 50 + 25 = 75. Scale counts, so Top Right at double
// width has x = 200 + 25 = 225. Angle 0 points up and positive angles turn counter-clockwise, so
// an arrow on the right needs 90 to point left.
TEST_F(TutorialPointerTest, TheArrowSitsBesideThePointerOnTheNamedSideAndPointsAtIt) {
    struct Case {
        const char* scale;
        const char* side;
        float x, y, angle;
    };
    // Pointer 200 × 100 at (0, 0), arrow 80 long, assist 10.
    for (const Case& c : {Case{"1,1,1", "Bot Mid", 0.0f, -100.0f, 0.0f},
                          Case{"1,1,1", "Top Left", -125.0f, 75.0f, -135.0f},
                          Case{"1,1,1", "Mid Right", 150.0f, 0.0f, 90.0f},
                          Case{"2,1,1", "Top Right", 225.0f, 75.0f, 135.0f},
                          Case{"1,2,1", "Bot Left", -125.0f, -125.0f, -45.0f}}) {
        SCOPED_TRACE(c.side);
        // Set in each case, as the overlay is shared by the loop, and before the arrow moves,
        // because placing it reads the scaled size.
        Call("SetPointerScale", c.scale);
        Call("MoveArrowPosition", c.side);
        EXPECT_FLOAT_EQ(arrow->anchoredPosition().x, c.x);
        EXPECT_FLOAT_EQ(arrow->anchoredPosition().y, c.y);
        EXPECT_FLOAT_EQ(arrow->transform().localRotation, c.angle);
    }
}

TEST_F(TutorialPointerTest, AnUnknownSideKeepsTheSideAndPlacesTheArrowAgain) {
    // Places the arrow at x = -(100 + 40 + 10) = -150.
    Call("MoveArrowPosition", "Mid Left");
    Call("MovePointerPosition", "30,40,0");
    // Takes effect at the next placement, not now.
    Call("ChangeArrowAssist", 0.0f);
    // Moving the pointer alone leaves the arrow.
    EXPECT_FLOAT_EQ(arrow->anchoredPosition().x, -150.0f);
    // Side names are case-sensitive, so this one is unknown. The arrow keeps midLeft but is placed
    // again, from the moved pointer and without the assist: 30 - 100 - 40 = -110.
    Call("MoveArrowPosition", "mid left");
    EXPECT_EQ(handler->arrowPosition(), EArrowPosition::midLeft);
    EXPECT_FLOAT_EQ(arrow->anchoredPosition().x, 30.0f - 100.0f - 40.0f);
    EXPECT_FLOAT_EQ(arrow->anchoredPosition().y, 40.0f);
    EXPECT_FLOAT_EQ(arrow->transform().localRotation, -90.0f);
}

TEST_F(TutorialPointerTest, PointerOperationsTakeTheirStrings) {
    Call("SetPointerSize", "120,60");
    Call("SetPointerPivot", "0.5,0");
    // The minimum corner comes before the semicolon and the maximum after it. Both are the same
    // point here, so the anchors do not stretch the size set above.
    Call("ChangePointerAnchors", "0,1;0,1");
    Call("MovePointerAnchoredPosition", "15,-30,99");
    // Counts from 0 in _pointerSprites, so 1 is the second entry.
    Call("ChangePointerSprite", 1);
    EXPECT_FLOAT_EQ(pointer->size().x, 120.0f);
    EXPECT_FLOAT_EQ(pointer->size().y, 60.0f);
    EXPECT_FLOAT_EQ(pointer->pivot().y, 0.0f);
    EXPECT_FLOAT_EQ(pointer->anchorMin().y, 1.0f);
    EXPECT_FLOAT_EQ(pointer->anchorMax().x, 0.0f);
    EXPECT_FLOAT_EQ(pointer->anchoredPosition().x, 15.0f);
    EXPECT_FLOAT_EQ(pointer->anchoredPosition().y, -30.0f);
    EXPECT_EQ(pointer->gameObject().GetComponent<engine::UiImage>()->sprite(), "UI/round_frame");
    Call("MovePointerPosition", "-5.5,7,0");
    // Read from the local position, where the call further up set the anchored one.
    EXPECT_FLOAT_EQ(pointer->localPosition().x, -5.5f);
    EXPECT_FLOAT_EQ(pointer->localPosition().y, 7.0f);
}

TEST_F(TutorialPointerTest, DarkenAlphaKeepsTheColour) {
    Call("ChangeDarkenAlpha", 0.0f);
    EXPECT_EQ(darken->color(), (engine::Color{0.1f, 0.2f, 0.3f, 0.0f}));
    // The alpha may come as a number or as text; either way red, green and blue stay as the scene
    // set them.
    Call("ChangeDarkenAlpha", "0.45");
    EXPECT_EQ(darken->color(), (engine::Color{0.1f, 0.2f, 0.3f, 0.45f}));
}

TEST_F(TutorialPointerTest, ABadStringIsLoggedOnceAndChangesNothing) {
    struct Case {
        const char* method;
        const char* argument;
    };
    // Among the faults: too few numbers, the wrong separator, a letter, two decimal points,
    // anchors without their semicolon or with half a corner, and an infinite value.
    for (const Case& c : {Case{"MovePointerPosition", "1,2"}, Case{"MovePointerPosition", "1;2;3"},
                          Case{"SetPointerScale", "1,x,1"}, Case{"SetPointerSize", "1.5.2,3"},
                          Case{"SetPointerPivot", ""}, Case{"ChangePointerAnchors", "0,0,1,1"},
                          Case{"ChangePointerAnchors", "0,0;1"}, Case{"MovePointerAnchoredPosition", "inf,0,0"}}) {
        SCOPED_TRACE(std::string(c.method) + " " + c.argument);
        // A new capture for each case, so the single newline counted below belongs to this call
        // alone.
        engine::LogCapture log;
        Call(c.method, c.argument);
        EXPECT_TRUE(log.Contains(std::string(c.method) + "(\"" + c.argument + "\")")) << log.Text();
        EXPECT_EQ(std::count(log.Text().begin(), log.Text().end(), '\n'), 1) << log.Text();
        // The whole string is judged before anything is applied: "1,x,1" must not leave the first
        // number behind. The values are compared with the scene's own, so a change made by an
        // earlier case would show up too.
        EXPECT_FLOAT_EQ(pointer->localPosition().x, 0.0f);
        EXPECT_FLOAT_EQ(pointer->transform().localScale.y, 1.0f);
        EXPECT_FLOAT_EQ(pointer->size().x, 200.0f);
        EXPECT_FLOAT_EQ(pointer->pivot().x, 0.5f);
        EXPECT_FLOAT_EQ(pointer->anchorMax().x, 0.5f);
    }
    engine::LogCapture log;
    // There are two sprites, so 2 is just past the end. The scene gave the pointer no sprite, and
    // it must still have none.
    Call("ChangePointerSprite", 2);
    EXPECT_TRUE(log.Contains("ChangePointerSprite(\"2\")")) << log.Text();
    EXPECT_EQ(pointer->gameObject().GetComponent<engine::UiImage>()->sprite(), "");
}

// A device whose language writes 1,5: the scene's strings are still read with the point.
struct CommaDecimals : std::numpunct<char> {
    // A stream using this locale would stop at the point and read 1.5 as 1.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
};

TEST(TutorialVectors, ReadWithThePointWhateverTheLocale) {
    // The locale takes ownership of the facet, so nothing deletes it here. A locale built this way
    // has no name, so the C library's setting cannot be counted on to follow and is changed
    // separately below.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // Copied into a string because a later setlocale call may overwrite the buffer it returned.
    const std::string cBefore = std::setlocale(LC_NUMERIC, nullptr);
    // Where the machine has a comma locale, the C library's too.
    for (const char* name : {"de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    const auto two = TutorialHandler::StringToVector2("1.5,2");
    // Spaces around a number are accepted, and so is a fourth value, which is not used.
    const auto three = TutorialHandler::StringToVector3(" 0.5, -120 ,0,7");
    // Split at the comma this gives "1" and "5;2", and the second is not a number.
    const auto comma = TutorialHandler::StringToVector2("1,5;2");
    // Both locales are put back before the first ASSERT, which would leave the function on failure
    // and let the comma locale leak into later tests.
    std::setlocale(LC_NUMERIC, cBefore.c_str());
    std::locale::global(before);
    ASSERT_TRUE(two);
    EXPECT_FLOAT_EQ(two->x, 1.5f);
    EXPECT_FLOAT_EQ(two->y, 2.0f);
    ASSERT_TRUE(three);
    EXPECT_FLOAT_EQ(three->x, 0.5f);
    EXPECT_FLOAT_EQ(three->y, -120.0f);
    EXPECT_FLOAT_EQ(three->z, 0.0f);
    EXPECT_FALSE(comma);
    EXPECT_FALSE(TutorialHandler::StringToVector3("1,2"));
    // An empty part is an error, not a zero.
    EXPECT_FALSE(TutorialHandler::StringToVector2("1,,2"));
    // Common number parsers accept "nan", so it has to be turned down explicitly, like the "inf"
    // above.
    EXPECT_FALSE(TutorialHandler::StringToVector2("nan,2"));
}

}  // namespace
}  // namespace game
