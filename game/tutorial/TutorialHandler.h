#pragma once
// The tutorial of the first two restaurants: a fixed sequence of steps, each the state of the
// same index of `_stateController`, each waiting for one game event (an order taken, a line
// opened, a window opened or closed, an offer shown, a tip picked...). When the event arrives
// the handler drops that subscription, listens for the next step's event and moves the state
// machine on; every move saves "tutorial_step", so a game quit in the middle resumes there.
// Steps 0-16 happen in "Level 0", 17-24 in "Level 1"; 25 is the end.
//
// What a step shows (pointer, arrow, darkened backdrop) is scene data: the states' enter and
// exit actions call the presentation operations below by name with short string arguments:
//   { "target": { "ref": 900 }, "component": "TutorialHandler", "method": "MovePointerPosition",
//     "argument": "0,-120,0" }
// Vectors are numbers separated by "," and read with "." as the decimal point whatever the
// device's language; an anchor pair is two vectors of two separated by ";"; the arrow's side is
// one of "Top Left", "Top Mid", "Top Right", "Mid Left", "Mid Right", "Bot Left", "Bot Mid",
// "Bot Right". A string that cannot be read is a fault of the scene: logged, nothing done.
//
// The handler's object must be active when the scene loads (it hides itself when the saved
// step says the tutorial is over). The pointer and the arrow share a parent with centred
// anchors, so the pointer's local position and the arrow's anchored position are in the same
// coordinates.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/SessionValue.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/ConfiguredAction.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EnumField.h"
#include "game/common/TutorialProgress.h"
#include "game/core/orders/AbstractWorker.h"
#include "game/ui/BasicAnimations.h"

namespace engine {
class Button;
class GameObject;
class Graphic;
class RectTransform;
class UiImage;
}  // namespace engine

namespace game {

class AdOfferUIProvider;
class FactoryHandler;
class StateController;
class Tip;

// On which side of the pointer the arrow sits.
enum class EArrowPosition : std::int32_t {
    topLeft = 0,
    topMid = 1,
    topRight = 2,
    midLeft = 3,
    midRight = 4,
    botLeft = 5,
    botMid = 6,
    botRight = 7
};

class TutorialHandler : public engine::Component {
public:
    static constexpr std::string_view prefName = "tutorial_step";
    // The step that waits for nothing: the tutorial is over.
    static constexpr int kLastStep = 25;
    // Steps from 0 happen in "Level 0", from this one in "Level 1".
    static constexpr int kFirstStepOfSecondRestaurant = 17;
    // The arrow side names of MoveArrowPosition, in EArrowPosition order.
    static constexpr std::array<std::string_view, 8> kArrowPositionNames{
        "Top Left", "Top Mid", "Top Right", "Mid Left", "Mid Right", "Bot Left", "Bot Mid", "Bot Right"};
    // How far above a tip the pointer points, in world units.
    static constexpr float kTipPointerLift = 0.2f;

    // Moves the live tutorial to its next step; nothing without one or at its last state.
    static void MoveToNextTutorialStep();
    // The step of the level's tutorial (the saved one, also once the tutorial is over), or -1
    // while no level with a tutorial is loaded; TutorialProgress::CurrentStep() outside the tutorial.
    static int CurrentStep() { return TutorialProgress::CurrentStep(); }
    // The live handler, or null; its scene references can be read for the autoplayer.
    static TutorialHandler* live() { return _liveHandler; }

    // Vectors written as "x,y,z" / "x,y" with "." as the decimal point whatever the locale;
    // numbers after the third (second) are ignored. Nothing when a number is missing or cannot
    // be read, or is not finite.
    static std::optional<engine::Vec3> StringToVector3(std::string_view text);
    static std::optional<engine::Vec2> StringToVector2(std::string_view text);
    // The first step a tutorial in this scene may be at: 17 in "Level 1", the end in later
    // restaurants, 0 elsewhere.
    static int FirstStepOfScene(std::string_view sceneName);

    // ---- called by state actions --------------------------------------------------------
    void ChangeSceneName(std::string sceneName) { _sceneName = std::move(sceneName); }
    // Hides the tutorial object for good; the saved step stays as it is.
    void FinishTutorial();
    void MoveToNextTutorialStepInternal();

    void SetPointerScale(std::string value);
    void SetPointerSize(std::string value);
    void SetPointerPivot(std::string value);
    void MovePointerPosition(std::string value);
    // From the first two numbers; the third is ignored.
    void MovePointerAnchoredPosition(std::string value);
    // "minX,minY;maxX,maxY".
    void ChangePointerAnchors(std::string value);
    void ChangePointerSprite(int index);
    // Keeps the backdrop's red, green and blue.
    void ChangeDarkenAlpha(float alpha);
    // The arrow moves only at the next MoveArrowPosition.
    void ChangeArrowAssist(float assist) { _arrowAssist = assist; }
    // An unknown name keeps the side; the arrow is placed again in both cases.
    void MoveArrowPosition(std::string side);
    void AnimatePointerScale();

    // ---- read-only, for tests and the autoplayer -----------------------------------------
    int currentTutorialStep() const { return _currentTutorialStep; }
    EArrowPosition arrowPosition() const { return _arrowPosition; }
    float arrowAssist() const { return _arrowAssist; }
    const std::string& sceneName() const { return _sceneName; }
    FactoryHandler* factoryHandler() const { return _factoryHandler; }
    AbstractWorker* worker() const { return _worker; }
    engine::Button* upgradeButton() const { return _upgradeButton; }
    engine::Button* affectorsWindowCloseButton() const { return _affectorsWindowCloseButton; }
    engine::Button* moveOutButton() const { return _moveOutButton; }
    engine::Button* expansionButton() const { return _expansionButton; }
    engine::Button* boostersButton() const { return _boostersButton; }
    engine::Button* boostersWindowCloseButton() const { return _boostersWindowCloseButton; }
    // Whether the handler is listening for its current step's event.
    bool listening() const { return _stepSubscription.Connected(); }
    bool tipsForced() const { return _tipsForced; }

    static void Fields(engine::FieldVisitor& v, TutorialHandler& self);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class TutorialHandlerTestAccess;

    // The level's task manager is ready: the level preparation, then (the first time) the
    // resume check.
    void LevelLoaded();
    void Level0TutorialPreparations();
    void Level1TutorialPreparations() {}
    // Whether the state machine has entered its start state; before, a move changes the start.
    bool MachineStarted() const;
    // Starts a state machine authored to be started by its owner, once.
    void StartMachine();
    // Runs `restore` at the first frame after every component of the level has started.
    void RestoreScreenWhenStarted(std::function<void()> restore);
    void OnSceneLoaded(const std::string& sceneName);
    void IncreaseTutorialStep();
    // Makes the saved step live again: restores the screen the step needs, or skips ahead.
    void FirstStepToShowCheck();
    // Subscribes the trigger of `step` (what that step waits for); `tip` is step 24's tip.
    void ListenForStep(int step, Tip* tip = nullptr);
    // The trigger of `step` has fired with matching arguments.
    void OnStepTriggered(int step, Tip* tip = nullptr, AdOfferUIProvider* offer = nullptr);
    void UnsubscribeOnTutorialStep() { _stepSubscription.Reset(); }
    // Tips at 100 % until the first one shows; the earlier value comes back then.
    void ChangeBoosterChance();
    void RestoreBoosterChance();
    // A click as the player would make it, whether or not the button takes taps right now.
    static void PerformClick(engine::Button* button);
    void MoveArrow();
    // Points the pointer at a world position (a tip in the restaurant).
    void MovePointerToWorld(engine::Vec3 world);
    engine::RectTransform* PointerRect() const;
    // Logs a configuration fault of a presentation operation.
    void ReportBadArgument(std::string_view operation, std::string_view argument, std::string_view expected) const;

    // Scene data (the step logic).
    StateController* _stateController = nullptr;
    FactoryHandler* _factoryHandler = nullptr;
    AbstractWorker* _worker = nullptr;
    engine::Button* _upgradeButton = nullptr;
    engine::Button* _affectorsWindowCloseButton = nullptr;
    engine::Button* _moveOutButton = nullptr;
    engine::Button* _expansionButton = nullptr;
    engine::Button* _boostersButton = nullptr;
    engine::Button* _boostersWindowCloseButton = nullptr;
    engine::ActionList performOnSceneLoaded;
    std::string _sceneName;
    // Scene data (the presentation).
    engine::UiImage* _pointer = nullptr;
    std::vector<std::string> _pointerSprites;
    engine::AnimationCurve _pointerScaleAnimationCurve;
    engine::RectTransform* _arrow = nullptr;
    float _arrowAssist = 0.0f;
    EArrowPosition _arrowPosition = EArrowPosition::botMid;
    engine::Graphic* _darken = nullptr;

    // Run time.
    int _currentTutorialStep = 0;
    bool _justStarted = true;
    int _startState = 0;  // the state the machine starts in
    bool _machineStarted = false;
    std::function<void()> _restoreScreen;
    bool _running = false;  // false when the saved step said the tutorial is over
    void (TutorialHandler::*_setLevelEssentials)() = &TutorialHandler::Level0TutorialPreparations;
    engine::GameObject* _arrowSprite = nullptr;
    std::optional<BasicAnimations> _basicAnimations;
    float _tipChance = 0.0f;
    // The tip booster's level whose value was replaced, while tips are forced.
    int _forcedTipLevel = -1;
    bool _tipsForced = false;
    // The subscription of the current step: at most one at a time.
    engine::Subscription _stepSubscription;
    engine::Subscription _stateChangedSubscription;
    engine::Subscription _sceneLoadedSubscription;
    engine::Subscription _levelLoadedSubscription;

    static inline engine::SessionValue<TutorialHandler*> _liveHandler;
};

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::EArrowPosition> {
    static constexpr std::array<std::string_view, 8> kNames{"topLeft",  "topMid",  "topRight", "midLeft",
                                                            "midRight", "botLeft", "botMid",   "botRight"};
};
}  // namespace engine
