/*
 * Loads a restaurant scene from JSON and checks how the tutorial resumes, moves on and places its
 * pointer in it. Load writes the saved step, builds the scene, runs two frames and looks up the
 * components the tests read, so it has to come before any use of them. A test then works the offer
 * card or raises a tip event and reads the step back. One engine serves a whole test, so its store
 * carries over from one Load to the next.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/common/LevelEvents.h"
#include "game/core/orders/Tip.h"
#include "game/tutorial/TutorialHandler.h"
#include "game/ui/AdOfferUIProvider.h"
#include "game/upgrades/PersistentBoostersHandler.h"
#include "game/world/StateController.h"

namespace game {
namespace {

// Stands in for the level's task manager: announces the level when it is created, as the real
// one does before any component of the level has started.
class TutorialTestLevelAnnouncer : public engine::Component {
protected:
    void Awake() override { LevelEvents::OnStaticTaskManagerSet.Invoke(); }
};
REGISTER_COMPONENT(TutorialTestLevelAnnouncer, engine::Component);

// A restaurant's screen ("Level 1" unless told otherwise): the tutorial (26 steps) placed before
// the level's task manager, an offer card, a world camera and a pointer on a screen canvas.
class TutorialSceneTest : public ::testing::Test {
protected:
    void Load(int savedStep, bool customStart, const std::string& sceneName = "Level 1") {
        // A negative step writes nothing, which stands for a game with no saved step only if no
        // earlier Load has left one in the store.
        if (savedStep >= 0) eng.store().SetInt(TutorialHandler::prefName, savedStep);
        nlohmann::json steps = nlohmann::json::array();
        nlohmann::json objects = nlohmann::json::array();
        // Ids 100 to 125 stay clear of the small ids below. A step's place in the list is its
        // state number: id 112 is Step 12.
        for (int i = 0; i < 26; ++i) {
            steps.push_back(100 + i);
            objects.push_back({{"id", 100 + i}, {"name", "Step " + std::to_string(i)}, {"components", {{{"type", "State"}}}}});
        }
        objects.push_back({{"id", 1}, {"name", "Camera"}, {"components", {{{"type", "Camera"}, {"fields", {{"_orthographicSize", 5}}}}}}});
        objects.push_back({{"id", 2},
                           {"name", "Canvas"},
                           {"children", {3, 20}},
                           {"components", {{{"type", "Canvas"}, {"fields", {{"_renderMode", "screenSpace"}}}}}}});
        objects.push_back(
            {{"id", 3},
             {"name", "Tutorial"},
             {"children", {4, 5}},
             {"components",
              {{{"type", "RectTransform"}},
               {{"type", "TutorialHandler"},
                {"fields",
                 {{"_stateController", {{"ref", 4}, {"component", "StateController"}}},
                  {"_pointer", {{"ref", 5}, {"component", "Image"}}}}}}}}});
        objects.push_back({{"id", 4},
                           {"name", "Steps"},
                           {"children", steps},
                           {"components", {{{"type", "StateController"}, {"fields", {{"_customStart", customStart}}}}}}});
        objects.push_back({{"id", 5},
                           {"name", "Pointer"},
                           {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}});
        objects.push_back(
            {{"id", 20},
             {"name", "Card"},
             {"children", {21}},
             {"components",
              {{{"type", "RectTransform"}, {"fields", {{"_sizeDelta", {300, 100}}}}},
               {{"type", "Button"}},
               {{"type", "AdOfferUIProvider"},
                {"fields",
                 {{"_type", "amount"},
                  {"_button", {{"ref", 20}, {"component", "Button"}}},
                  {"_amountText", {{"ref", 21}, {"component", "Text"}}},
                  {"_popInAnimationCurve", {{"keys", {{0, 0, 0, 0}, {0.5, 300, 0, 0}}}}}}}}}}});
        objects.push_back({{"id", 21}, {"name", "Value"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}});
        // Stays last in the array, which is what puts the tutorial ahead of the task manager.
        objects.push_back({{"id", 30}, {"name", "Task manager"}, {"components", {{{"type", "TutorialTestLevelAnnouncer"}}}}});
        const nlohmann::json scene = {{"scene", sceneName}, {"objects", objects}};
        eng.LoadSceneFromJson(sceneName, scene.dump(), sceneName + ".json");
        eng.Tick(0.02f);
        eng.Tick(0.02f);
        // Looked up again on every load, since each call builds a new scene. Find must also reach
        // hidden objects: a tutorial that ends at step 25 has switched its own object off by now.
        handler = eng.activeScene().Find("Canvas/Tutorial")->GetComponent<TutorialHandler>();
        states = eng.activeScene().Find("Canvas/Tutorial/Steps")->GetComponent<StateController>();
        card = eng.activeScene().Find("Canvas/Card")->GetComponent<AdOfferUIProvider>();
    }
    // The steps whose objects are shown.
    std::string ShownSteps() const {
        std::string shown;
        // Names are joined in child order, so a second step left showing would give a text such as
        // "Step 10 Step 12" and fail the comparison with a single name.
        for (const auto& step : states->gameObject().children())
            if (step->activeSelf()) shown += (shown.empty() ? "" : " ") + step->name();
        return shown;
    }
    void Play(double seconds) {
        // Adding 0.5 rounds to the nearest frame count, so a quotient just under a whole number
        // does not lose a frame: 30 s gives 1500 ticks.
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) eng.Tick(0.02f);
    }

    engine::Engine eng;
    TutorialHandler* handler = nullptr;
    StateController* states = nullptr;
    AdOfferUIProvider* card = nullptr;
};

TEST_F(TutorialSceneTest, AStepSkippedByTheResumeIsTheOneShownWhicheverWayTheStepsStart) {
    struct Row {
        int saved, after;
        const char* scene;
    };
    // With either setting, 10 comes back as 12, 18 as 19 and 22 as 23, while 5 stays 5. Every row
    // saves its own step, so the store needs no clearing in between.
    for (bool customStart : {false, true})
        for (const Row& row : {Row{10, 12, "Level 0"}, Row{18, 19, "Level 1"}, Row{22, 23, "Level 1"}, Row{5, 5, "Level 0"}}) {
            SCOPED_TRACE("saved " + std::to_string(row.saved) + (customStart ? ", started by the tutorial" : ""));
            Load(row.saved, customStart, row.scene);
            EXPECT_EQ(handler->currentTutorialStep(), row.after);
            EXPECT_EQ(eng.store().GetInt(TutorialHandler::prefName), row.after);
            EXPECT_EQ(states->currentState(), static_cast<unsigned>(row.after));
            EXPECT_EQ(ShownSteps(), "Step " + std::to_string(row.after));
        }
}

// In Level 1 a missing or lower step is raised to 17 and a later one such as 20 is kept; Level 2
// and Level 12 go to 25 and hide the tutorial. The Level 12 row saves 19 so that a match on the
// text "Level 1" alone would show up as 19. Sandbox has no such floor: 3 resumes as 4.
TEST_F(TutorialSceneTest, AGameSavedBeforeTheTutorialStartsWithTheStepsOfItsRestaurant) {
    struct Row {
        const char* scene;
        int saved, after;
        bool shown;
    };
    // -1: no step saved, a game from before the tutorial.
    for (const Row& row : {Row{"Level 1", -1, 17, true}, Row{"Level 1", 5, 17, true}, Row{"Level 1", 20, 20, true},
                           Row{"Level 2", -1, 25, false}, Row{"Level 12", 19, 25, false},
                           Row{"Level 0", -1, 0, true}, Row{"Sandbox", 3, 4, true}}) {
        SCOPED_TRACE(std::string(row.scene) + " saved " + std::to_string(row.saved));
        // Rows with -1 write no step, so the result of the row before has to be cleared or it
        // would be resumed instead.
        eng.store().DeleteAll();
        Load(row.saved, false, row.scene);
        EXPECT_EQ(handler->currentTutorialStep(), row.after);
        // A fresh game writes nothing before its first step.
        EXPECT_EQ(eng.store().GetInt(TutorialHandler::prefName, -1), row.after == 0 ? -1 : row.after);
        EXPECT_EQ(handler->gameObject().activeSelf(), row.shown);
    }
}

TEST_F(TutorialSceneTest, TheFirstOfferOfTheSecondRestaurantStaysUntilUsedAndIsGrantedAtOnce) {
    Load(17, false);
    int used = 0;
    auto sub = AdOfferUIProvider::OnAdOfferUsed.Connect([&used](AdOfferUIProvider*) { ++used; });
    card->PopIn(ScalableCurrency(500.0f), 5.0f);
    EXPECT_EQ(handler->currentTutorialStep(), 18);
    // Far longer than the 5 passed to PopIn; the offer must still be open because step 18 waits
    // for it to be used.
    Play(30.0);
    EXPECT_TRUE(card->offerOpen());
    // No frame runs between this call and the checks, so the use, the move to 19 and the end of
    // the tutorial offer must all happen inside it.
    card->ShowRewardedAd();
    EXPECT_EQ(used, 1);
    EXPECT_EQ(handler->currentTutorialStep(), 19);
    EXPECT_FALSE(card->adOfferTutorialActive());
}

TEST_F(TutorialSceneTest, TheFirstTipGetsThePointerJustAboveIt) {
    Load(23, false);
    engine::GameObject& place = eng.CreateObject("Place");
    place.SetActive(false);
    place.setPosition({1.0f, 2.0f, 0.0f});
    Tip& tip = place.AddComponent<Tip>();
    Tip::OnAnyTipShowed.Invoke(&tip);
    EXPECT_EQ(handler->currentTutorialStep(), 24);
    // 96 screen units per world unit on a 540 × 960 screen with a camera 5 units high; the
    // pointer's parent is centred on the screen.
    const engine::Vec2 at = eng.activeScene().Find("Canvas/Tutorial/Pointer")->GetComponent<engine::RectTransform>()->localPosition();
    // The view is twice the orthographic size high, so 960 / 10 gives 96 per unit. The tip at (1,
    // 2) gives x = 96 and y = (2 + 0.2) × 96 = 211.2, which puts the pointer 0.2 units above it.
    EXPECT_NEAR(at.x, 96.0f, 0.01f);
    EXPECT_NEAR(at.y, 2.2f * 96.0f, 0.01f);
}

}  // namespace
}  // namespace game
