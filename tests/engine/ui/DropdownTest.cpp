// Drop-downs: a tap opens the list in front of everything, a tap on an option chooses it,
// a tap beside the list closes it.
#include <gtest/gtest.h>

#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

namespace ui_test {
namespace {

using engine::Dropdown;
using engine::RectTransform;
using engine::Vec2;

// The fixture builds one drop-down with three options and, lower down, a button that the open list
// covers. Handlers record what happens: `changes` collects the announced indices in order and
// `belowClicks` counts taps that got through to the button, so a test can tell a tap that was
// taken from one that leaked.
class DropdownTest : public UiTest {
protected:
    DropdownTest() {
        // Anchored to the middle of the canvas, 100 up and 50 high, so it spans 75 to 125 in
        // canvas units. The tests tap its centre at {0, 100} and use 75 as its lower edge.
        auto& o = Element(*canvasObject, "Language", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {240, 50}});
        o.AddComponent<engine::UiImage>().setSprite("UI/Default/Field");
        auto& caption = Element(o, "Caption", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, 0}});
        captionText = &caption.AddComponent<engine::Text>();
        captionText->setRaycastTarget(false);
        dropdown = &o.AddComponent<Dropdown>();
        dropdown->setCaptionText(captionText);
        dropdown->AddOptions({"English", "Русский", "Deutsch"});
        // Subscribed after AddOptions, so `changes` holds what a test itself causes and nothing
        // from the setup.
        dropdown->onValueChanged += engine::Delegate<int>::FromCallable([this](int v) { changes.push_back(v); });
        // A button under where the list opens: the open list must shield it.
        below = &MakeButton(*canvasObject, "Below", {0, 0}, {300, 60});
        below->onClick += engine::Delegate<>::FromCallable([this] { ++belowClicks; });
    }
    // The centre of option `i` on the screen, from the open list.
    Vec2 OptionCentre(int i) {
        // Works only while the list is open, as the items are looked up inside it. A failed EXPECT
        // does not stop the function, hence the null checks that follow: a missing item gives a
        // failure and a zero point, not a crash.
        engine::GameObject* list = dropdown->listObject();
        EXPECT_NE(list, nullptr);
        engine::GameObject* item = list ? list->Find("Panel/Item " + std::to_string(i)) : nullptr;
        EXPECT_NE(item, nullptr);
        if (!item) return {};
        const auto r = item->GetComponent<RectTransform>()->screenRect();
        return r ? r->center() : Vec2{};
    }

    Dropdown* dropdown = nullptr;
    engine::Text* captionText = nullptr;
    engine::Button* below = nullptr;
    int belowClicks = 0;
    std::vector<int> changes;
};

TEST_F(DropdownTest, ChoosingAnOptionRaisesTheEventShowsItAndClosesTheList) {
    EXPECT_EQ(captionText->text(), "English");
    TapCanvas({0, 100});
    ASSERT_TRUE(dropdown->isExpanded());
    const Vec2 second = OptionCentre(1);
    // Screen y grows downwards while canvas y grows upwards, so a greater y means lower on the
    // screen.
    EXPECT_GT(second.y, Screen({0, 75}).y) << "the list opens below the drop-down";
    Tap(second);
    EXPECT_EQ(changes, (std::vector<int>{1}));
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(captionText->text(), "Русский");
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(belowClicks, 0) << "the option in front took the tap";

    TapCanvas({0, 100});
    Tap(OptionCentre(1));  // the same option again: no change to announce
    EXPECT_EQ(changes.size(), 1u);
    // The object is looked for after a Tick, which leaves the removal free to wait for the frame;
    // isExpanded above is already false before it.
    eng.Tick(0.02f);
    EXPECT_EQ(dropdown->gameObject().Find("Dropdown List"), nullptr) << "a closed list is removed";
}

TEST_F(DropdownTest, ATapBesideTheOpenListClosesItWithoutChoosing) {
    TapCanvas({0, 100});
    ASSERT_TRUE(dropdown->isExpanded());
    // The point {0, -400} is far from the drop-down, its list and the button, so what the pointer
    // is over there can only be the part of the open list that catches taps beside it.
    EXPECT_TRUE(engine::EventSystem::IsPointerOverUi(eng, Screen({0, -400}))) << "the open list covers the screen";
    TapCanvas({0, -400});
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(belowClicks, 0);
    // The tap that closed the list was used up by it; reaching the button takes a second one.
    TapCanvas({0, 0});
    EXPECT_EQ(belowClicks, 1) << "closed, the button below is reachable again";
}

TEST_F(DropdownTest, ValuesAreClampedToTheOptionsAndTextsCanChange) {
    // Three options allow 0 to 2, so 7 becomes 2 and -1 becomes 0. The events carry the clamped
    // values, not the ones asked for.
    dropdown->setValue(7);
    EXPECT_EQ(dropdown->value(), 2);
    dropdown->setValue(-1);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));
    // Option 0 is the one shown, so its new text must reach the caption at once. Index 9 does not
    // exist and changes nothing.
    dropdown->setOptionText(0, "Anglais");
    dropdown->setOptionText(9, "ignored");
    EXPECT_EQ(captionText->text(), "Anglais");
    dropdown->ClearOptions();
    EXPECT_EQ(captionText->text(), "");
    dropdown->AddOptions({"", ""});
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(dropdown->value(), 1);
    // Still the two events from setValue: clearing, refilling and SetValueWithoutNotify added
    // none.
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(DropdownTest, ANonInteractableDropdownDoesNotOpen) {
    dropdown->setInteractable(false);
    TapCanvas({0, 100});
    EXPECT_FALSE(dropdown->isExpanded());
}

TEST_F(DropdownTest, TheListOpensAboveWhenThereIsNoRoomBelow) {
    dropdown->GetComponent<RectTransform>()->setAnchoredPosition({0, -440});
    dropdown->Show();
    ASSERT_TRUE(dropdown->isExpanded());
    // A smaller screen y is higher up. The option checked is the last of the three, at an index
    // other than the first, so the list has to be above as far as its end.
    EXPECT_LT(OptionCentre(2).y, Screen({0, -440}).y);
}

TEST_F(DropdownTest, DestroyingOrHidingAnOpenDropdownTakesItsListAlong) {
    TapCanvas({0, 100});
    ASSERT_TRUE(dropdown->isExpanded());
    // Hiding must close the list for good; if it were merely hidden along, it would reappear open
    // on the next line.
    dropdown->gameObject().SetActive(false);
    dropdown->gameObject().SetActive(true);
    EXPECT_FALSE(dropdown->isExpanded()) << "it comes back closed";
    TapCanvas({0, 100});
    ASSERT_TRUE(dropdown->isExpanded());
    Press(Screen({0, 0}));  // on an option, then the drop-down goes away before the release
    eng.Destroy(dropdown->gameObject());
    eng.Tick(0.02f);
    // The release must neither choose the option pressed before nor click the button now
    // uncovered, since the press was on neither a living option nor that button.
    Release(Screen({0, 0}));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(belowClicks, 0);
}

// The drop-down component may be removed on its own, its list staying behind: the list's buttons
// must then no longer call into it.
TEST_F(DropdownTest, RemovingTheDropdownAloneLeavesItsListsButtonsWithoutHandlers) {
    TapCanvas({0, 100});
    ASSERT_TRUE(dropdown->isExpanded());
    engine::GameObject* list = dropdown->listObject();
    ASSERT_NE(list, nullptr);
    // The buttons are collected while the drop-down exists, because the way to the list leads
    // through it. They stay valid afterwards, as the list outlives the component.
    std::vector<engine::Button*> buttons;
    for (const char* path : {"Blocker", "Panel/Item 0", "Panel/Item 2"}) {
        engine::GameObject* object = list->Find(path);
        ASSERT_NE(object, nullptr) << path;
        buttons.push_back(object->GetComponent<engine::Button>());
        ASSERT_NE(buttons.back(), nullptr) << path;
        // Shows that there were handlers to begin with; without this, the check for empty ones at
        // the end would prove nothing.
        EXPECT_FALSE(buttons.back()->onClick.Empty()) << path;
    }
    // The cast makes it plain that the component alone is destroyed, and not the object carrying
    // it with all its children.
    eng.Destroy(static_cast<engine::Component&>(*dropdown));
    eng.Tick(0.02f);
    // `dropdown` is no longer usable here, so the object is reached through its caption, which is
    // a direct child of it.
    ASSERT_NE(captionText->gameObject().parent()->Find("Dropdown List"), nullptr) << "the list stays";
    for (engine::Button* button : buttons) EXPECT_TRUE(button->onClick.Empty());
}

TEST_F(DropdownTest, ConfiguredActionsReceiveTheChosenIndex) {
    auto& probeObject = eng.CreateObject("Probe");
    auto& probe = probeObject.AddComponent<UiTestProbe>();
    // The entry names the target object, its component, the method and an argument. The argument
    // is left empty here, and the probe receives the chosen index, 2.
    dropdown->onValueChangedActions().push_back({&probeObject, "UiTestProbe", "TakeInt", {}});
    dropdown->setValue(2);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"int 2"}));
}

}  // namespace
}  // namespace ui_test
