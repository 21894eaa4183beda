// Routing taps: the frontmost graphic takes them, clicks need press and release on the same
// button, and the pointer-over-interface test that world input relies on.
#include <gtest/gtest.h>

#include "engine/graphics/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IRaycastFilter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiTestSupport.h"

namespace ui_test {
namespace {

using engine::Button;
using engine::EventSystem;
using engine::Vec2;

// Adds click counting to the common interface fixture. A test takes one counter for each button of
// interest, then compares them all after a tap, so a click that lands on the wrong button shows up
// as well as one that is lost.
class EventSystemTest : public UiTest {
protected:
    // Counts clicks per button.
    int& Clicks(Button& b) {
        // Each counter has its own heap allocation: when the vector grows it moves the pointers,
        // not the numbers, so references returned earlier and the pointer held by the handler stay
        // valid. With plain ints in the vector, a second call could leave the first dangling.
        counters.push_back(std::make_unique<int>(0));
        int* n = counters.back().get();
        b.onClick += engine::Delegate<>::FromCallable([n] { ++*n; });
        return *n;
    }
    std::vector<std::unique_ptr<int>> counters;
};

TEST_F(EventSystemTest, TheLaterSiblingIsInFrontAndTakesTheClick) {
    Button& back = MakeButton(*canvasObject, "Back", {0, 0});
    // Shifted by 30, so x = 20 lies in both buttons and x = -40 in Back alone. This relies on the
    // default width being between 80 and 140.
    Button& front = MakeButton(*canvasObject, "Front", {30, 0});
    int& backClicks = Clicks(back);
    int& frontClicks = Clicks(front);
    TapCanvas({20, 0});  // where both overlap
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    TapCanvas({-40, 0});  // only the back one
    EXPECT_EQ(backClicks, 1);
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(EventSystemTest, AChildIsInFrontOfItsParentAndALabelPassesTheClickToItsButton) {
    Button& panel = MakeButton(*canvasObject, "Panel", {0, 0}, {300, 300});
    Button& inner = MakeButton(panel.gameObject(), "Inner", {0, 0});
    auto& label = Element(inner.gameObject(), "Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // The label fills Inner and keeps its default raycast setting, so it can be the frontmost
    // graphic under the tap; the click then has to find its way up to the button.
    label.AddComponent<engine::Text>().setText("Buy");
    int& panelClicks = Clicks(panel);
    int& innerClicks = Clicks(inner);
    TapCanvas({0, 0});
    EXPECT_EQ(innerClicks, 1);
    EXPECT_EQ(panelClicks, 0);
    // The panel reaches 150 up from its centre, so 120 is still on it but above Inner.
    TapCanvas({0, 120});
    EXPECT_EQ(panelClicks, 1);
}

TEST_F(EventSystemTest, CanvasesSortByKindThenOrderWhateverTheirPlaceInTheScene) {
    // World canvas first in the scene, over the same screen point as the screen canvases.
    auto& cameraObject = eng.CreateObject("Camera");
    cameraObject.AddComponent<engine::Camera>();
    auto& worldObject = eng.CreateObject("World");
    // Canvas units become hundredths of a world unit, which makes the 300 unit button 3 units wide
    // in front of the camera.
    worldObject.transform().localScale = {0.01f, 0.01f, 1.0f};
    auto& world = worldObject.AddComponent<engine::Canvas>();
    world.setRenderMode(engine::CanvasRenderMode::worldSpace);
    // Higher than the 5 and 10 given to the screen canvases below, so if the order counted before
    // the kind, this canvas would take the first tap.
    world.setSortingOrder(50);
    Button& inWorld = MakeButton(worldObject, "InWorld", {0, 0}, {300, 300});

    Button& low = MakeButton(*canvasObject, "Low", {0, 0});
    auto& highObject = eng.CreateObject("HighCanvas");
    highObject.AddComponent<engine::Canvas>().setSortingOrder(5);
    Button& high = MakeButton(highObject, "High", {0, 0});
    // The first canvas is raised above the second one afterwards.
    int& worldClicks = Clicks(inWorld);
    int& lowClicks = Clicks(low);
    int& highClicks = Clicks(high);

    // The same point is tapped three times and each time another canvas must win: High with order
    // 5, then Low once its canvas is raised to 10, then InWorld when both screen canvases are
    // inactive.
    TapCanvas({0, 0});
    EXPECT_EQ(highClicks, 1);
    canvas->setSortingOrder(10);
    TapCanvas({0, 0});
    EXPECT_EQ(lowClicks, 1);
    highObject.SetActive(false);
    canvasObject->SetActive(false);
    TapCanvas({0, 0});
    // The other two counts are checked again to show that one tap never clicked two buttons.
    EXPECT_EQ(worldClicks, 1);
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOverTheSameButton) {
    Button& a = MakeButton(*canvasObject, "A", {-100, 0});
    Button& b = MakeButton(*canvasObject, "B", {100, 0});
    int& aClicks = Clicks(a);
    int& bClicks = Clicks(b);
    Press(Screen({-100, 0}));
    EXPECT_TRUE(a.pressed());
    // The pointer is moved and a frame passes before the release, so the press on A has to be
    // remembered across frames and then dropped, without passing to B.
    eng.input().PointerMove(Screen({100, 0}));
    eng.Tick(0.02f);
    Release(Screen({100, 0}));
    EXPECT_EQ(aClicks, 0);
    EXPECT_EQ(bClicks, 0);
    EXPECT_FALSE(a.pressed());

    // Down and up within one frame is a tap too; holding produces no second click.
    eng.input().PointerDown(Screen({100, 0}));
    // Both events arrive before a single Tick, so looking just at whether the pointer is down at
    // the end of the frame would miss this tap.
    eng.input().PointerUp(Screen({100, 0}));
    eng.Tick(0.02f);
    EXPECT_EQ(bClicks, 1);
    Press(Screen({100, 0}));
    eng.Tick(0.02f);
    eng.Tick(0.02f);
    // Still the one click from the quick tap: the press and two frames of holding added none, and
    // the release below makes it two.
    EXPECT_EQ(bClicks, 1);
    Release(Screen({100, 0}));
    EXPECT_EQ(bClicks, 2);
}

TEST_F(EventSystemTest, ANonInteractableButtonIgnoresClicksAndShowsItsDisabledLook) {
    Button& tinted = MakeButton(*canvasObject, "Tinted", {-100, 0});
    Button& swapped = MakeButton(*canvasObject, "Swapped", {100, 0});
    // Tinted keeps the default transition, which changes the colour; this one changes the picture
    // instead, so both disabled looks are covered.
    swapped.setTransition(engine::SelectableTransition::spriteSwap);
    swapped.setDisabledSprite("UI/Default/ButtonDisabled");
    int& tintedClicks = Clicks(tinted);
    int& swappedClicks = Clicks(swapped);
    int presses = 0;
    tinted.OnPointerDown += engine::Delegate<>::FromCallable([&] { ++presses; });
    auto* tintedImage = tinted.GetComponent<engine::UiImage>();
    auto* swappedImage = swapped.GetComponent<engine::UiImage>();
    EXPECT_EQ(tintedImage->drawnColor(), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(swappedImage->displayedSprite(), "UI/Default/Button");

    tinted.setInteractable(false);
    swapped.setInteractable(false);
    TapCanvas({-100, 0});
    TapCanvas({100, 0});
    EXPECT_EQ(tintedClicks, 0);
    EXPECT_EQ(swappedClicks, 0);
    // Clicking from code is refused just like a tap, so callers cannot get round the disabled
    // state.
    tinted.Click();
    EXPECT_EQ(tintedClicks, 0);
    // The one press comes from the tap on Tinted; Click above does not count as a press.
    EXPECT_EQ(presses, 1) << "presses are still reported, for press animations that check for themselves";
    EXPECT_FALSE(tinted.pressed());
    EXPECT_EQ(tinted.state(), engine::SelectionState::disabled);
    EXPECT_EQ(tintedImage->drawnColor(), tinted.disabledColor());
    EXPECT_EQ(swappedImage->displayedSprite(), "UI/Default/ButtonDisabled");
    // The disabled picture is laid over the sprite and does not replace it, which is how the
    // normal look can return when the button is enabled again.
    EXPECT_EQ(swappedImage->sprite(), "UI/Default/Button") << "its own sprite stays";

    tinted.setInteractable(true);
    swapped.setInteractable(true);
    EXPECT_EQ(tintedImage->drawnColor(), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(swappedImage->displayedSprite(), "UI/Default/Button");
    TapCanvas({-100, 0});
    EXPECT_EQ(tintedClicks, 1);
}

TEST_F(EventSystemTest, APressedButtonShowsItsPressedTintUntilReleased) {
    Button& b = MakeButton(*canvasObject, "B", {0, 0});
    auto* image = b.GetComponent<engine::UiImage>();
    Press(Screen({0, 0}));
    EXPECT_EQ(b.state(), engine::SelectionState::pressed);
    // Compared for equality as soon as Press returns, so the tint must be complete by then and not
    // still fading in.
    EXPECT_EQ(image->drawnColor(), b.pressedColor());
    Release(Screen({0, 0}));
    EXPECT_EQ(image->drawnColor(), b.normalColor());
}

TEST_F(EventSystemTest, CanvasGroupsLockFadeAndLetTapsThrough) {
    Button& under = MakeButton(*canvasObject, "Under", {0, 0}, {300, 300});
    // The window covers the whole canvas but has no graphic of its own; InWindow is the one thing
    // in it that can hold back a tap.
    auto& window = Element(*canvasObject, "Window", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    auto& group = window.AddComponent<engine::CanvasGroup>();
    Button& inWindow = MakeButton(window, "InWindow", {0, 0});
    int& underClicks = Clicks(under);
    int& windowClicks = Clicks(inWindow);

    group.setInteractable(false);
    TapCanvas({0, 0});
    EXPECT_EQ(windowClicks, 0) << "locked, but still in front";
    EXPECT_EQ(underClicks, 0);
    EXPECT_EQ(inWindow.state(), engine::SelectionState::disabled);

    // The group stays locked from the step before, so this shows that blocking taps is a setting
    // apart from being interactable.
    group.setBlocksRaycasts(false);
    TapCanvas({0, 0});
    EXPECT_EQ(underClicks, 1) << "the tap passes through the window";

    group.setAlpha(0.5f);
    // The button is still disabled through the group, so its own alpha is that of disabledColor,
    // and the group's 0.5 multiplies it.
    EXPECT_FLOAT_EQ(inWindow.GetComponent<engine::UiImage>()->drawnColor().a, 0.5f * inWindow.disabledColor().a);
    // Its settings remain locked, letting taps through and half faded, yet none of them counts
    // while the component is off: the button in the window is clicked again.
    group.setEnabled(false);
    TapCanvas({0, 0});
    EXPECT_EQ(windowClicks, 1) << "a disabled group has no effect";
}

TEST_F(EventSystemTest, ThePointerIsOverTheInterfaceOnlyOnGraphicsThatTakeTaps) {
    MakeButton(*canvasObject, "B", {0, 0});
    auto& label = Element(*canvasObject, "Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {200, 40}});
    // This text is visible but takes no taps, so at {0, 200} world input must still get the
    // pointer.
    label.AddComponent<engine::Text>().setRaycastTarget(false);
    auto& hidden = Element(*canvasObject, "Hidden", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {200, 40}});
    hidden.AddComponent<engine::UiImage>();
    hidden.SetActive(false);

    // No Tick follows, here or in the loop: the answer must come from the pointer's position at
    // the moment of asking, not from a result stored during the last frame.
    eng.input().PointerDown(Screen({10, 10}));
    EXPECT_TRUE(EventSystem::IsPointerOverUi(eng));
    // In turn: bare canvas, the label that takes no taps, and the place of the inactive image.
    for (Vec2 empty : {Vec2{200, -400}, Vec2{0, 200}, Vec2{0, -200}}) {
        eng.input().PointerDown(Screen(empty));
        EXPECT_FALSE(EventSystem::IsPointerOverUi(eng)) << empty.x << ", " << empty.y;
    }
    // Without any event system the test still holds: world input does not depend on one.
    eng.Destroy(*eng.FindObjectOfType<EventSystem>());
    EXPECT_TRUE(EventSystem::IsPointerOverUi(eng, Screen({0, 0})));
}

// Lets taps through inside a hole, like a tutorial overlay that leaves one button free.
class HoleFilter : public engine::Component, public engine::IRaycastFilter {
public:
    // While this is null the filter accepts every point, so the overlay blocks taps all over.
    engine::RectTransform* hole = nullptr;
    bool IsRaycastLocationValid(Vec2 screen, const engine::Camera*) const override {
        // False means that the graphic is not hit at this point, so the search goes on to what
        // lies behind it.
        return !hole || !hole->ContainsScreenPoint(screen);
    }
};

TEST_F(EventSystemTest, HitFiltersLetTapsThroughWhereTheySay) {
    Button& target = MakeButton(*canvasObject, "Target", {0, 0});
    Button& other = MakeButton(*canvasObject, "Other", {0, 200});
    // Made after both buttons and stretched over the canvas, so it is in front of them and would
    // take both taps without the filter.
    auto& overlay = Element(*canvasObject, "Overlay", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    overlay.AddComponent<engine::UiImage>().setColor({0, 0, 0, 0.6f});
    overlay.AddComponent<HoleFilter>().hole = target.GetComponent<engine::RectTransform>();
    int& targetClicks = Clicks(target);
    int& otherClicks = Clicks(other);
    TapCanvas({0, 0});
    TapCanvas({0, 200});
    EXPECT_EQ(targetClicks, 1);
    EXPECT_EQ(otherClicks, 0);
    // The overlay counts as interface wherever it takes taps, even though it has nothing to click.
    EXPECT_TRUE(EventSystem::IsPointerOverUi(eng, Screen({0, 200})));
    const auto hits = engine::UiRaycaster::RaycastAll(eng, Screen({0, 0}));
    // One hit means that the overlay is left out of the result altogether inside the hole, not
    // just sorted behind the button.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].graphic, target.GetComponent<engine::UiImage>());
}

TEST_F(EventSystemTest, ConfiguredClickActionsRunBeforeTheEvent) {
    auto& probeObject = eng.CreateObject("Probe");
    auto& probe = probeObject.AddComponent<UiTestProbe>();
    Button& b = MakeButton(*canvasObject, "B", {0, 0});
    b.onClickActions().push_back({&probeObject, "UiTestProbe", "Hit", {}});
    // A configured argument is passed on as it is, so the probe notes "int 7". The entries run in
    // list order, and the handler of the event comes last.
    b.onClickActions().push_back({&probeObject, "UiTestProbe", "TakeInt", 7});
    b.onClick += engine::Delegate<>::FromCallable([&] { probe.calls.push_back("event"); });
    TapCanvas({0, 0});
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Hit", "int 7", "event"}));
}

TEST_F(EventSystemTest, ASecondEventSystemStaysIdle) {
    Button& b = MakeButton(*canvasObject, "B", {0, 0});
    int& clicks = Clicks(b);
    // If both systems routed taps, the one below would count two clicks.
    eng.CreateObject("Another").AddComponent<EventSystem>();
    TapCanvas({0, 0});
    EXPECT_EQ(clicks, 1);
    // The search returns the fixture's own event system, the earlier of the two, and switching it
    // off leaves Another in charge.
    eng.FindObjectOfType<EventSystem>()->setEnabled(false);
    TapCanvas({0, 0});
    EXPECT_EQ(clicks, 2) << "the other one takes over";
}

// Walks through the order that decides which event system is current. At the start it is first,
// then Nested inside Holder, then Kept in the persistent scene. No Tick runs in between, so each
// change of enabling, parent, activity or existence must show in the very next query.
TEST_F(EventSystemTest, TheFirstEnabledEventSystemInSceneOrderRoutes) {
    EventSystem& first = *eng.FindObjectOfType<EventSystem>();
    engine::GameObject& holder = eng.CreateObject("Holder");
    EventSystem& nested = eng.CreateObject("Nested", &holder).AddComponent<EventSystem>();
    engine::GameObject& keptObject = eng.CreateObject("Kept");
    EventSystem& kept = keptObject.AddComponent<EventSystem>();
    eng.DontDestroyOnLoad(keptObject);
    EXPECT_EQ(eng.currentEventSystem(), &first);
    first.setEnabled(false);
    EXPECT_EQ(eng.currentEventSystem(), &nested);
    first.setEnabled(true);  // switched on last, yet first in the scene
    EXPECT_EQ(eng.currentEventSystem(), &first);
    // The new child goes behind the existing ones, so the order becomes Holder, Nested, first.
    first.gameObject().SetParent(&holder);  // now after Nested, inside Holder
    EXPECT_EQ(eng.currentEventSystem(), &nested);
    // Nested and first are both inside Holder now, so hiding it rules out both at once although
    // they are still enabled.
    holder.SetActive(false);
    EXPECT_EQ(eng.currentEventSystem(), &kept) << "the persistent scene comes after the active one";
    eng.Destroy(keptObject);
    EXPECT_EQ(eng.currentEventSystem(), nullptr);
}

TEST_F(EventSystemTest, APressedButtonDestroyedBeforeTheReleaseIsForgotten) {
    Button& b = MakeButton(*canvasObject, "B", {0, 0});
    Press(Screen({0, 0}));
    eng.Destroy(b.gameObject());
    // The frame lets the destruction finish, so the reference to the button must not be used from
    // here on.
    eng.Tick(0.02f);
    Release(Screen({0, 0}));  // must not reach the destroyed button
    // There is nothing left to compare: the test passes by getting here without a crash.
    SUCCEED();
}

}  // namespace
}  // namespace ui_test
