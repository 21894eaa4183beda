// The tutorial as the restaurants carry it: its handler's buttons are the screen's own, every
// step's calls reach operations that exist with arguments they can read, and a step that waits
// for one tap dims the screen and lets taps through only inside its pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRaycaster.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/tutorial/TutorialHandler.h"
#include "game/world/StateController.h"

namespace game {
namespace {

constexpr const char* kLevels[] = {"Level 0", "Level 1"};
// Steps count from 0, so the number of steps is one more than the last index.
constexpr unsigned kSteps = TutorialHandler::kLastStep + 1;

// Reads the scene as raw JSON, without the engine, so a test can see the arguments exactly as
// written. A missing or malformed file makes the parse throw, which fails the test.
nlohmann::json SceneFile(const std::string& level) {
    std::ifstream in(std::string(BISTRO_ASSETS_DIR) + "/scenes/" + level + ".json");
    return nlohmann::json::parse(in);
}

// Gives the point to tap for an object, which must carry a RectTransform. Without a screen
// rectangle it falls back to (-1, -1), a point off the screen, so a raycast there cannot hit the
// widget by chance.
engine::Vec2 ScreenCentre(const engine::GameObject& object) {
    const auto rect = object.GetComponent<engine::RectTransform>()->screenRect();
    return rect ? rect->center() : engine::Vec2{-1.0f, -1.0f};
}

TEST(TutorialOverlayTest, TheHandlersButtonsAreTheScreensOwnAndEveryStepIsAuthored) {
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        engine::Engine eng;
        eng.LoadScene(level);
        eng.Tick(0.02f);
        engine::GameObject* tutorial = eng.activeScene().Find("Tutorial");
        ASSERT_NE(tutorial, nullptr);
        const auto* handler = tutorial->GetComponent<TutorialHandler>();
        ASSERT_NE(handler, nullptr);
        // Pairs each button the handler refers to with the scene path where it should live. The
        // component pointers are compared below, so a separate button that merely looks the same
        // would not pass.
        const std::pair<engine::Button*, const char*> buttons[] = {
            {handler->upgradeButton(), "Interface/Upgrades Button"},
            {handler->affectorsWindowCloseButton(), "Interface/Upgrades Window/Close"},
            {handler->moveOutButton(), "Interface/Top Bar/Moving Out Button"},
            {handler->expansionButton(), "Interface/Moving Out Window/Expand Button"},
            {handler->boostersButton(), "Interface/Top Bar/Boosters Button"},
            {handler->boostersWindowCloseButton(), "Interface/Boosters Window/Close"},
        };
        for (const auto& [button, path] : buttons) {
            const engine::GameObject* object = eng.activeScene().Find(path);
            ASSERT_NE(object, nullptr) << path;
            EXPECT_EQ(button, object->GetComponent<engine::Button>()) << path;
        }
        // The path is looked up from the tutorial object, so it leaves out the leading "Tutorial"
        // that the scene-wide lookups in the other tests need.
        auto* steps = tutorial->Find("Overlay/Steps")->GetComponent<StateController>();
        EXPECT_EQ(steps->statesCount(), kSteps) << "one state per step, in both restaurants";
        // A fresh game starts at the first order; one that starts in the second restaurant, at its
        // first step, with its lines shown.
        const bool first = std::string(level) == "Level 0";
        EXPECT_EQ(steps->currentState(), first ? 0u : 17u);
        if (first) {
            EXPECT_FALSE(handler->factoryHandler()->gameObject().activeSelf()) << "the first line waits for it";
        }
        eng.Quit();
    }
}

// Works in two passes for each level. The first walks the scene's JSON and checks that every
// pointer and arrow argument can be parsed; the second runs the scene through its steps and checks
// the log for calls that failed.
TEST(TutorialOverlayTest, EveryStepCallsOperationsThatExistWithArgumentsTheyRead) {
    for (const char* level : kLevels) {
        SCOPED_TRACE(level);
        // The arguments as written: vectors of numbers and arrow sides the handler reads.
        const nlohmann::json scene = SceneFile(level);
        int tutorialCalls = 0;
        for (const auto& object : scene["objects"])
            for (const auto& component : object.value("components", nlohmann::json::array())) {
                // The defaults let components without a type pass through the filter. The check
                // for "fields" has to come before the lookup below, because operator[] on a const
                // JSON object needs the key to exist.
                if (component.value("type", "") != "State" || !component.contains("fields")) continue;
                for (const char* list : {"performOnStateEnter", "performOnStateExit"})
                    for (const auto& call : component["fields"].value(list, nlohmann::json::array())) {
                        if (call.value("component", "") != "TutorialHandler") continue;
                        ++tutorialCalls;
                        const std::string method = call.value("method", "");
                        const std::string where = object.value("name", "") + " " + method;
                        // An absent or non-string argument becomes an empty string. The type is
                        // tested first, since reading a missing key from a const object with
                        // operator[] is not allowed.
                        const std::string argument = call.value("argument", nlohmann::json()).is_string()
                                                             ? call["argument"].get<std::string>()
                                                             : std::string();
                        const auto& sides = TutorialHandler::kArrowPositionNames;
                        // These methods take three components, the next two take two, and
                        // MoveArrowPosition takes one of the handler's own side names. Calls to
                        // other methods are counted but their arguments are not checked here.
                        if (method == "MovePointerPosition" || method == "MovePointerAnchoredPosition" ||
                            method == "SetPointerScale") {
                            EXPECT_TRUE(TutorialHandler::StringToVector3(argument)) << where;
                        } else if (method == "SetPointerSize" || method == "SetPointerPivot") {
                            EXPECT_TRUE(TutorialHandler::StringToVector2(argument)) << where;
                        } else if (method == "MoveArrowPosition") {
                            EXPECT_NE(std::find(sides.begin(), sides.end(), argument), sides.end()) << where;
                        }
                    }
            }
        // Without this the pass would succeed on nothing if the filters above stopped matching,
        // for example after a component was renamed in the scenes.
        EXPECT_GT(tutorialCalls, 0);

        // Every call made once, as each step is entered: nothing missing, nothing refused.
        engine::LogCapture log;
        engine::Engine eng;
        eng.LoadScene(level);
        eng.Tick(0.02f);
        auto* steps = eng.activeScene().Find("Tutorial/Overlay/Steps")->GetComponent<StateController>();
        // The loop begins at 1 and goes up to the last step, kSteps - 1. In Level 1, which opens
        // at step 17, it therefore also goes back through the earlier steps.
        for (unsigned step = 1; step < kSteps; ++step) {
            steps->ChangeStateIdx(step);
            // Stops at the first step that was not taken up, as the log checks would otherwise say
            // nothing about that step's calls.
            ASSERT_EQ(steps->currentState(), step);
        }
        // Both phrases have to match the wording of the messages logged for calls that are missing
        // or refused. If that wording changes, change it here as well, because a phrase that no
        // longer occurs always passes.
        EXPECT_FALSE(log.Contains("Configured call")) << log.Text();
        EXPECT_FALSE(log.Contains("is not done")) << log.Text();
        eng.Quit();
    }
}

TEST(TutorialOverlayTest, AStepThatWaitsForOneTapLetsTapsThroughOnlyInsideThePointer) {
    engine::Engine eng;
    // The saved step must be in the store before the scene loads, so that the tutorial opens at
    // step 8 rather than at the start.
    eng.store().SetInt(TutorialHandler::prefName, 8);  // open the upgrades
    eng.LoadScene("Level 0");
    eng.Tick(0.02f);
    const engine::GameObject* darken = eng.activeScene().Find("Tutorial/Overlay/Darken");
    const engine::GameObject* upgrades = eng.activeScene().Find("Interface/Upgrades Button");
    const engine::GameObject* settings = eng.activeScene().Find("Interface/Top Bar/Settings Button");
    // All three are dereferenced below, so the test stops here if a path no longer matches the
    // scene.
    ASSERT_TRUE(darken && upgrades && settings);
    ASSERT_TRUE(darken->activeInHierarchy()) << "the screen is dimmed";

    const engine::Graphic* overUpgrades = engine::UiRaycaster::RaycastFront(eng, ScreenCentre(*upgrades));
    ASSERT_NE(overUpgrades, nullptr);
    EXPECT_EQ(&overUpgrades->gameObject(), upgrades) << "the pointed button takes the tap";
    // The settings button lies outside the pointer, so the ray must stop at the backdrop in front
    // of it.
    const engine::Graphic* overSettings = engine::UiRaycaster::RaycastFront(eng, ScreenCentre(*settings));
    ASSERT_NE(overSettings, nullptr);
    EXPECT_EQ(&overSettings->gameObject(), darken) << "the backdrop takes every other tap";

    // A step that waits for the restaurant to grow leaves the screen free.
    eng.activeScene().Find("Tutorial/Overlay/Steps")->GetComponent<StateController>()->ChangeStateIdx(7);
    EXPECT_FALSE(darken->activeInHierarchy());
    const engine::Graphic* free = engine::UiRaycaster::RaycastFront(eng, ScreenCentre(*settings));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(&free->gameObject(), settings);
    eng.Quit();
}

}  // namespace
}  // namespace game
