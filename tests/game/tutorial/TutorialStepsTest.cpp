/*
 * Drives the tutorial in a restaurant built in code and checks that a step gives way only to its
 * own event, what a resumed step brings back, and what remains once the tutorial is gone. SetUp
 * opens the restaurant and makes an offer and two tips; StartTutorial then builds and wires the
 * tutorial. Triggers pairs a step with an event that moves it on and one that must not, and the
 * tests raise these by hand. The saved step stays in the store, so a second StartTutorial in a
 * test can resume from the first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ConfiguredAction.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/common/LevelEvents.h"
#include "game/common/TutorialProgress.h"
#include "game/core/orders/TaskInfo.h"
#include "game/core/orders/WorkersController.h"
#include "game/core/orders/Tip.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/ui/AdOfferUIProvider.h"
#include "game/upgrades/AffectorUIProvider.h"
#include "game/upgrades/AffectorsHandler.h"
#include "game/upgrades/PersistentBoosterUIProvider.h"
#include "game/upgrades/PersistentBoostersHandler.h"
#include "game/tutorial/TutorialHandler.h"
#include "game/world/State.h"
#include "game/world/StateController.h"
#include "../core/orders/OrdersTestScene.h"

namespace game {

// Sets the scene references a restaurant scene would author.
class TutorialHandlerTestAccess {
public:
    // Takes the buttons in the order of kButtons and reads six entries without a check, so the two
    // lists have to change together.
    static void Wire(TutorialHandler& h, StateController* states, std::vector<engine::Button*> buttons) {
        h._stateController = states;
        h._upgradeButton = buttons[0];
        h._affectorsWindowCloseButton = buttons[1];
        h._moveOutButton = buttons[2];
        h._expansionButton = buttons[3];
        h._boostersButton = buttons[4];
        h._boostersWindowCloseButton = buttons[5];
    }
};

namespace {

constexpr int kStates = 26;
// The order matters: Wire, Button and click go by index. 0, 2 and 4 open windows, 1 and 5 are the
// close buttons and 3 is the expansion button.
const char* const kButtons[] = {"Upgrades Button", "Upgrades Close", "Moving Out Button",
                                "Expand Button",   "Boosters Button", "Boosters Close"};

// The restaurant of the order-flow tests (one coffee line, one chef) with a tutorial object made
// in code after it: a state machine of 26 empty states, the six buttons, and the three windows
// that the upgrades, moving-out and boosters buttons open.
class TutorialStepsTest : public orders_test::RestaurantFixture {
protected:
    // Some tests call this again for each row, on top of the call the test framework makes, so it
    // has to replace all that the previous call set up.
    void SetUp() override {
        RestaurantFixture::SetUp();
        Open(orders_test::RestaurantOptions{});
        // A tip booster at 5 %, for the steps that force tips.
        auto tip = std::make_shared<PersistentBooster>();
        tip->id = "tip";
        // Level 0 gives 5 % and level 1 gives 8 %. Both differ from the forced 100, so a test can
        // tell which value is in effect.
        tip->levelsInfo = {{ScalableCurrency(10.0f), 5.0f}, {ScalableCurrency(20.0f), 8.0f}};
        PersistentBoostersHandler::SetBoosters({tip});
        engine::GameObject& extras = eng->CreateObject("Extras");
        extras.SetActive(false);
        offer = &extras.CreateChild("Offer").AddComponent<AdOfferUIProvider>();
        tips[0] = &extras.CreateChild("Tip 0").AddComponent<Tip>();
        tips[1] = &extras.CreateChild("Tip 1").AddComponent<Tip>();
    }

    // The tutorial comes up with `savedStep` saved; the restaurant is live already, as when the
    // tutorial sits after the task manager in the scene.
    void StartTutorial(int savedStep) {
        // A negative step leaves the store as it is: an empty store then means a fresh game, and a
        // step or bad value put there earlier is what gets resumed.
        if (savedStep >= 0) store().SetInt(TutorialHandler::prefName, savedStep);
        engine::GameObject& root = eng->CreateObject("Tutorial");
        // Kept inactive until the references are wired, so that the handler does not start with
        // them unset.
        root.SetActive(false);
        engine::GameObject& steps = root.CreateChild("Steps");
        auto& states = steps.AddComponent<StateController>();
        for (int i = 0; i < kStates; ++i) steps.CreateChild("Step " + std::to_string(i)).AddComponent<State>();
        std::vector<engine::Button*> buttons;
        for (const char* name : kButtons) buttons.push_back(&root.CreateChild(name).AddComponent<engine::Button>());
        // The upgrades, moving-out and boosters buttons open their windows.
        for (auto [button, window] : {std::pair{0, "Upgrades Window"}, {2, "Moving Out Window"}, {4, "Boosters Window"}}) {
            engine::GameObject& w = root.CreateChild(window);
            w.SetActive(false);
            // A click calls SetActive(true) on the window by name. The close buttons get no action
            // of their own here, so a window once opened stays open for the checks.
            engine::ConfiguredAction open;
            open.target = &w;
            open.component = "GameObject";
            open.method = "SetActive";
            open.argument = true;
            buttons[static_cast<std::size_t>(button)]->onClickActions().push_back(open);
        }
        handler = &root.AddComponent<TutorialHandler>();
        TutorialHandlerTestAccess::Wire(*handler, &states, buttons);
        root.SetActive(true);
        // Started on the first frame; what a resumed step shows comes back on the next.
        Tick();
        Tick();
    }

    int Step() const { return handler->currentTutorialStep(); }
    int Saved() { return store().GetInt(TutorialHandler::prefName, -1); }
    bool Shown(const std::string& window) { return eng->activeScene().Find("Tutorial/" + window)->activeSelf(); }
    engine::Button& Button(int i) {
        return *eng->activeScene().Find(std::string("Tutorial/") + kButtons[i])->GetComponent<engine::Button>();
    }
    float TipChance() { return PersistentBoostersHandler::GetCurrentTipBoosterChance(); }
    game::FactoryHandler& Line() { return line(EResourceType::coffee); }
    void Finished(ETaskStatus status) {
        chef(0).OnTaskFinished.Invoke(std::make_shared<TaskInfo>(status, nullptr, &chef(0), nullptr));
    }

    // What moves each step on, and one call that must not.
    struct Trigger {
        int step;
        std::function<void()> match, mismatch;
    };
    // The lambdas refer to the current restaurant, so after another SetUp the list has to be
    // fetched again. Entry n must describe step n, because the resume test picks its trigger by
    // index.
    std::vector<Trigger> Triggers() {
        FactoryHandler& l = Line();
        Factory* station = &this->station(EResourceType::coffee, 0);
        // Since l is itself a reference, capturing it binds to the factory line and the lambdas
        // still work after this function returns. The lambda made by click copies i, because that
        // parameter is gone once click returns.
        auto opened = [&l, station] { l.OnAnyFactoryOpened.Invoke(station, &l.producedResource()); };
        auto click = [this](int i) { return [this, i] { Button(i).Click(); }; };
        // A mismatch is either another step's event or the right event with the wrong arguments:
        // step 0 ignores a pending order, step 4 ignores (true, false), and step 24 ignores a tip
        // other than the one shown in step 23. Step 3 ignores an opening with null arguments,
        // while step 13 accepts it.
        return {
            {0, [this] { Finished(ETaskStatus::orderTaken); }, [this] { Finished(ETaskStatus::pending); }},
            {1, [&l] { l.OnToggleUIOpenBubble.Invoke(); }, [&l] { l.OnNewFactoryInBoxCame.Invoke(); }},
            {2, [&l] { l.OnNewFactoryInBoxCame.Invoke(); }, opened},
            {3, opened, [&l] { l.OnAnyFactoryOpened.Invoke(nullptr, nullptr); }},
            {4, [&l] { l.OnUpgradeAvaliableCheck.Invoke(true, true); },
             [&l] { l.OnUpgradeAvaliableCheck.Invoke(true, false); }},
            {5, [&l] { l.OnToggleUIInfoBubble.Invoke(); }, [&l] { l.OnFactoryHandlerUpgrade.Invoke(&l); }},
            {6, [&l] { l.OnFactoryHandlerUpgrade.Invoke(&l); }, [&l] { l.OnToggleUIInfoBubble.Invoke(); }},
            {7, [] { AffectorsHandler::OnAnyAffectorAvaliable.Invoke(); }, click(0)},
            {8, click(0), [] { AffectorUIProvider::OnAnyAffectorBought.Invoke(nullptr); }},
            {9, [] { AffectorUIProvider::OnAnyAffectorBought.Invoke(nullptr); }, click(1)},
            {10, click(1), [this] { workers().OnNewAvaliableWorkerAppeared.Invoke(); }},
            {11, [this] { workers().OnNewAvaliableWorkerAppeared.Invoke(); }, [&l] { l.OnNewFactoryInBoxCame.Invoke(); }},
            {12, [&l] { l.OnNewFactoryInBoxCame.Invoke(); }, opened},
            {13, [&l] { l.OnAnyFactoryOpened.Invoke(nullptr, nullptr); },
             [this] { factories().OnAllFactoriesReachedMaxLevel.Invoke(); }},
            {14, [this] { factories().OnAllFactoriesReachedMaxLevel.Invoke(); }, click(2)},
            {15, click(2), click(3)},
            {16, click(3), click(2)},
            {17, [this] { AdOfferUIProvider::OnAdOfferShowed.Invoke(offer); },
             [this] { AdOfferUIProvider::OnAdOfferUsed.Invoke(offer); }},
            {18, [this] { AdOfferUIProvider::OnAdOfferUsed.Invoke(offer); },
             [this] { AdOfferUIProvider::OnAdOfferShowed.Invoke(offer); }},
            {19, [] { PersistentBoostersHandler::OnAnyBoosterAvaliable.Invoke(); }, click(4)},
            {20, click(4), [] { PersistentBoosterUIProvider::OnAnyPersistentBoosterUpgradeBought.Invoke(nullptr); }},
            {21, [] { PersistentBoosterUIProvider::OnAnyPersistentBoosterUpgradeBought.Invoke(nullptr); }, click(5)},
            {22, click(5), [this] { tips[0]->OnTipPicked.Invoke(tips[0]); }},
            {23, [this] { Tip::OnAnyTipShowed.Invoke(tips[0]); }, [this] { tips[0]->OnTipPicked.Invoke(tips[0]); }},
            {24, [this] { tips[0]->OnTipPicked.Invoke(tips[0]); }, [this] { tips[1]->OnTipPicked.Invoke(tips[1]); }},
        };
    }

    // Every static event the tutorial may listen to, by name: their handler counts.
    std::map<std::string, std::size_t> StaticListeners() {
        // Tests compare this with a snapshot taken before the tutorial starts, so handlers that
        // belong to others do not matter. The names let a failed comparison say which event kept a
        // listener.
        return {{"OnStaticTaskManagerSet", LevelEvents::OnStaticTaskManagerSet.Count()},
                {"OnAnyAffectorAvaliable", AffectorsHandler::OnAnyAffectorAvaliable.Count()},
                {"OnAnyAffectorBought", AffectorUIProvider::OnAnyAffectorBought.Count()},
                {"OnAdOfferShowed", AdOfferUIProvider::OnAdOfferShowed.Count()},
                {"OnAdOfferUsed", AdOfferUIProvider::OnAdOfferUsed.Count()},
                {"OnAnyBoosterAvaliable", PersistentBoostersHandler::OnAnyBoosterAvaliable.Count()},
                {"OnAnyPersistentBoosterUpgradeBought",
                 PersistentBoosterUIProvider::OnAnyPersistentBoosterUpgradeBought.Count()},
                {"OnAnyTipShowed", Tip::OnAnyTipShowed.Count()}};
    }

    // Owned by the scene; it dangles once the tutorial is destroyed, until StartTutorial sets it
    // again.
    TutorialHandler* handler = nullptr;
    AdOfferUIProvider* offer = nullptr;
    Tip* tips[2] = {};
};

// One tutorial goes through all 25 triggers in order, so what one step leaves behind is the start
// of the next. No frame runs in between: the step, the saved value and the static progress must
// all change inside the event.
TEST_F(TutorialStepsTest, EachStepMovesOnOnlyForItsOwnEvent) {
    StartTutorial(-1);
    ASSERT_EQ(Step(), 0);
    // A fresh game: the first line stays hidden until the first order is taken.
    EXPECT_FALSE(Line().gameObject().activeSelf());
    for (const Trigger& t : Triggers()) {
        SCOPED_TRACE("step " + std::to_string(t.step));
        ASSERT_EQ(Step(), t.step);
        t.mismatch();
        EXPECT_EQ(Step(), t.step);
        EXPECT_TRUE(handler->listening());
        t.match();
        EXPECT_EQ(Step(), t.step + 1);
        EXPECT_EQ(Saved(), t.step + 1);
        EXPECT_EQ(TutorialProgress::CurrentStep(), t.step + 1);
        if (t.step == 0) {
            EXPECT_TRUE(Line().gameObject().activeSelf());
        }
        // The first offer stays until used and is granted without an advertisement.
        if (t.step == 17) {
            EXPECT_TRUE(offer->adOfferTutorialActive());
        }
        if (t.step == 18) {
            EXPECT_FALSE(offer->adOfferTutorialActive());
        }
        // From the boosters window's close until the first tip, every customer tips.
        if (t.step == 22) {
            EXPECT_FLOAT_EQ(TipChance(), 100.0f);
        }
        if (t.step == 23) {
            EXPECT_FLOAT_EQ(TipChance(), 5.0f);
        }
    }
    EXPECT_EQ(Step(), 25);
    EXPECT_FALSE(handler->gameObject().activeSelf());
    EXPECT_FALSE(handler->listening());
}

// Saved 3, 10, 11, 13, 18 and 22 resume further on, at 4, 12, 12, 14, 19 and 23. Steps 9, 16 and
// 21 wait for a purchase or the expansion button, and the resume reopens the window. At 2 and 6
// the line is tapped once, repeating the toggle that steps 1 and 5 waited for.
TEST_F(TutorialStepsTest, AResumedStepRestoresWhatItNeeds) {
    struct Row {
        int saved, after;
        const char* window;  // opened by the resume, or ""
        bool lineShown = true;
        bool tipsForced = false;
        int taps = 0;  // simulated taps on the line
    };
    for (const Row& row : {Row{0, 0, "", false}, Row{1, 1, ""}, Row{2, 2, "", true, false, 1}, Row{3, 4, ""},
                           Row{4, 4, ""}, Row{5, 5, ""}, Row{6, 6, "", true, false, 1}, Row{7, 7, ""}, Row{8, 8, ""},
                           Row{9, 9, "Upgrades Window"}, Row{10, 12, ""}, Row{11, 12, ""}, Row{12, 12, ""},
                           Row{13, 14, ""}, Row{14, 14, ""}, Row{15, 15, ""}, Row{16, 16, "Moving Out Window"},
                           Row{17, 17, ""}, Row{18, 19, ""}, Row{19, 19, ""}, Row{20, 20, ""},
                           Row{21, 21, "Boosters Window"}, Row{22, 23, "", true, true}, Row{23, 23, "", true, true}}) {
        SCOPED_TRACE("saved " + std::to_string(row.saved));
        SetUp();
        int taps = 0;
        // Connected before the tutorial starts, as the simulated tap happens during the resume.
        // Both bubbles add to the same counter.
        auto tapOpen = Line().OnToggleUIOpenBubble.Connect([&taps] { ++taps; });
        auto tapInfo = Line().OnToggleUIInfoBubble.Connect([&taps] { ++taps; });
        StartTutorial(row.saved);
        EXPECT_EQ(Step(), row.after);
        EXPECT_EQ(Saved(), row.after);
        for (const char* window : {"Upgrades Window", "Moving Out Window", "Boosters Window"})
            EXPECT_EQ(Shown(window), std::string(window) == row.window) << window;
        EXPECT_EQ(Line().gameObject().activeSelf(), row.lineShown);
        EXPECT_EQ(handler->tipsForced(), row.tipsForced);
        EXPECT_FLOAT_EQ(TipChance(), row.tipsForced ? 100.0f : 5.0f);
        EXPECT_EQ(taps, row.taps);
        // It listens for the step it is at: that step's event moves it on.
        tapOpen.Reset();
        tapInfo.Reset();
        Triggers()[static_cast<std::size_t>(row.after)].match();
        EXPECT_EQ(Step(), row.after + 1);
        TearDown();
    }
}

TEST_F(TutorialStepsTest, ASavedStepAtOrAfterTheLastStateHidesTheTutorialAndListensToNothing) {
    for (int saved : {24, 25, 26, 1000}) {
        SCOPED_TRACE("saved " + std::to_string(saved));
        SetUp();
        // Taken after SetUp, so the restaurant's own handlers are part of the baseline.
        const auto before = StaticListeners();
        StartTutorial(saved);
        EXPECT_FALSE(handler->gameObject().activeSelf());
        EXPECT_FALSE(handler->listening());
        // Only 24 is moved on, to 25; larger values are kept as they are, so 1000 is not cut down
        // to the last state.
        EXPECT_EQ(Step(), saved == 24 ? 25 : saved);
        EXPECT_EQ(Saved(), saved == 24 ? 25 : saved);
        EXPECT_EQ(TutorialProgress::CurrentStep(), Step());
        // Step 24 is resumed as finished; beyond it nothing was ever subscribed.
        if (saved > 24) {
            EXPECT_EQ(StaticListeners(), before);
        }
        // A request to move on must not touch the saved step once the tutorial has ended: 1000
        // does not become 1001.
        TutorialHandler::MoveToNextTutorialStep();
        EXPECT_EQ(Saved(), saved == 24 ? 25 : saved);
        TearDown();
    }
}

TEST_F(TutorialStepsTest, ABadSavedStepStartsFromTheBeginning) {
    for (int saved : {-1, -50}) {
        SetUp();
        // Written straight to the store because StartTutorial skips negative steps.
        store().SetInt(TutorialHandler::prefName, saved);
        StartTutorial(-1);
        EXPECT_EQ(Step(), 0) << saved;
        TearDown();
    }
    SetUp();
    // A text where a number is expected counts as no usable step, and the tutorial starts at 0.
    store().SetString(TutorialHandler::prefName, "three");
    StartTutorial(-1);
    EXPECT_EQ(Step(), 0);
}

TEST_F(TutorialStepsTest, LeavingTheFirstRestaurantAtStep17LeavesNoListenerOnStaticEvents) {
    const auto before = StaticListeners();
    // The resume at 16 has already opened the moving-out window, so another click on that button
    // changes nothing and only the expansion button leads to 17.
    StartTutorial(16);
    Button(2).Click();  // the moving-out button again: not what step 16 waits for
    Button(3).Click();
    ASSERT_EQ(Step(), 17);
    EXPECT_EQ(AdOfferUIProvider::OnAdOfferShowed.Count(), before.at("OnAdOfferShowed") + 1);
    eng->Destroy(handler->gameObject());
    Tick();
    EXPECT_EQ(StaticListeners(), before);
    // With no tutorial alive the static progress reads -1, which cannot be mistaken for step 0.
    EXPECT_EQ(TutorialProgress::CurrentStep(), -1);
    // The next restaurant's tutorial listens again in its resume check.
    StartTutorial(-1);
    EXPECT_EQ(Step(), 17);
    AdOfferUIProvider::OnAdOfferShowed.Invoke(offer);
    EXPECT_EQ(Step(), 18);
}

TEST_F(TutorialStepsTest, ATutorialGoneWhileTipsAreForcedGivesTheChanceBack) {
    // Saved 22 resumes as 23 with tips forced, so the chance is 100 without any event being
    // raised.
    StartTutorial(22);
    ASSERT_FLOAT_EQ(TipChance(), 100.0f);
    eng->Destroy(handler->gameObject());
    Tick();
    EXPECT_FLOAT_EQ(TipChance(), 5.0f);
    // The next one forces from the player's value again and gives it back at the first tip.
    StartTutorial(-1);
    ASSERT_EQ(Step(), 23);
    Tip::OnAnyTipShowed.Invoke(tips[0]);
    // Ending at 5 shows that the second tutorial did not take a forced 100 for the player's own
    // value.
    EXPECT_FLOAT_EQ(TipChance(), 5.0f);
}

TEST_F(TutorialStepsTest, ATipBoosterLevelBoughtWhileTipsAreForcedKeepsItsOwnValue) {
    StartTutorial(22);
    // The level changes while the chance is forced to 100, so the first tip must give back 8, not
    // the 5 in effect when forcing began.
    PersistentBoostersHandler::FindBooster("tip")->SetCurrentLevel(1);
    Tip::OnAnyTipShowed.Invoke(tips[0]);
    EXPECT_FLOAT_EQ(TipChance(), 8.0f);
    // Going back to level 0 shows that its own 5 was not left overwritten by 100 or 8.
    PersistentBoostersHandler::FindBooster("tip")->SetCurrentLevel(0);
    EXPECT_FLOAT_EQ(TipChance(), 5.0f);
}

}  // namespace
}  // namespace game
