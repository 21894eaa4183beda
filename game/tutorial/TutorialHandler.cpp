/*
 * Runs a step-by-step tutorial in which the saved step number is also the index of a state in a
 * state machine. Awake reads and publishes the step and decides whether the tutorial runs at all;
 * once the level's task manager is known, LevelLoaded fills in level objects and
 * FirstStepToShowCheck picks the point to resume from. From there control goes round a loop:
 * ListenForStep subscribes a game event, OnStepTriggered drops it, subscribes the next one and
 * moves the machine, and the machine's OnStateChanged leads to IncreaseTutorialStep, which saves
 * the new number. The pointer, arrow and backdrop operations stand beside this loop and are
 * reached by name from scene data.
 */
#include "game/tutorial/TutorialHandler.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/common/SavedValues.h"
#include "game/core/orders/TaskInfo.h"
#include "game/core/orders/TaskManager.h"
#include "game/core/orders/Tip.h"
#include "game/core/orders/WorkersController.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/ui/AdOfferUIProvider.h"
#include "game/ui/FactoryHandlerUIProvider.h"
#include "game/upgrades/AffectorUIProvider.h"
#include "game/upgrades/AffectorsHandler.h"
#include "game/upgrades/PersistentBoosterUIProvider.h"
#include "game/upgrades/PersistentBoostersHandler.h"
#include "game/world/StateController.h"

namespace game {

REGISTER_COMPONENT(TutorialHandler, engine::Component);

// The strings are the names scene data uses, so renaming one here cuts off scenes that still use
// the old name. The members themselves can be renamed freely.
void TutorialHandler::Fields(engine::FieldVisitor& v, TutorialHandler& self) {
    v("_stateController", self._stateController);
    v("_factoryHandler", self._factoryHandler);
    v("_worker", self._worker);
    v("_upgradeButton", self._upgradeButton);
    v("_affectorsWindowCloseButton", self._affectorsWindowCloseButton);
    v("_moveOutButton", self._moveOutButton);
    v("_expansionButton", self._expansionButton);
    v("_boostersButton", self._boostersButton);
    v("_boostersWindowCloseButton", self._boostersWindowCloseButton);
    v("performOnSceneLoaded", self.performOnSceneLoaded);
    v("_sceneName", self._sceneName);
    v("_pointer", self._pointer);
    v("_pointerSprites", self._pointerSprites);
    v("_pointerScaleAnimationCurve", self._pointerScaleAnimationCurve);
    v("_arrow", self._arrow);
    v("_arrowAssist", self._arrowAssist);
    v("_arrowPosition", self._arrowPosition);
    v("_darken", self._darken);
    v.method("ChangeSceneName", &TutorialHandler::ChangeSceneName);
    v.method("FinishTutorial", &TutorialHandler::FinishTutorial);
    // The scene's name for this operation is bound to the instance method, not to the static
    // function of the same name, so an action moves the handler it targets rather than the live
    // one.
    v.method("MoveToNextTutorialStep", &TutorialHandler::MoveToNextTutorialStepInternal);
    v.method("SetPointerScale", &TutorialHandler::SetPointerScale);
    v.method("SetPointerSize", &TutorialHandler::SetPointerSize);
    v.method("SetPointerPivot", &TutorialHandler::SetPointerPivot);
    v.method("MovePointerPosition", &TutorialHandler::MovePointerPosition);
    v.method("MovePointerAnchoredPosition", &TutorialHandler::MovePointerAnchoredPosition);
    v.method("ChangePointerAnchors", &TutorialHandler::ChangePointerAnchors);
    v.method("ChangePointerSprite", &TutorialHandler::ChangePointerSprite);
    v.method("ChangeDarkenAlpha", &TutorialHandler::ChangeDarkenAlpha);
    v.method("ChangeArrowAssist", &TutorialHandler::ChangeArrowAssist);
    v.method("MoveArrowPosition", &TutorialHandler::MoveArrowPosition);
    v.method("AnimatePointerScale", &TutorialHandler::AnimatePointerScale);
}

// ---- argument strings -------------------------------------------------------------------

namespace {

// A number of a vector string: spaces around it are allowed, nothing else; "." is the decimal
// point whatever the device's language (std::from_chars does not look at the locale).
std::optional<float> ReadNumber(std::string_view part) {
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
    // std::from_chars takes a leading minus but not a plus, so the plus is dropped by hand: "+5"
    // reads as 5. A lone "+" leaves nothing and is refused by the next check.
    if (!part.empty() && part.front() == '+') part.remove_prefix(1);
    if (part.empty()) return std::nullopt;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part has to be consumed, so "1.5f" or "1 2" is refused instead of being read as
    // its first number. The isfinite test is needed because from_chars also accepts "inf" and
    // "nan", which would otherwise end up in a transform.
    if (error != std::errc() || end != part.data() + part.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The first `count` numbers of a comma-separated list; later parts are not looked at.
template <std::size_t N>
std::optional<std::array<float, N>> ReadNumbers(std::string_view text) {
    // Each round reads up to the next comma and cuts that part off. With N = 3, "1,2,3,4" gives 1,
    // 2, 3 and leaves "4" unread, while "1,2" finds no comma in the second round with a number
    // still owed and gives nothing. An empty part, as in "1,,3", fails in ReadNumber.
    std::array<float, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t comma = text.find(',');
        const std::optional<float> value = ReadNumber(text.substr(0, comma));
        if (!value) return std::nullopt;
        values[i] = *value;
        if (comma == std::string_view::npos) {
            if (i + 1 < N) return std::nullopt;
            break;
        }
        text.remove_prefix(comma + 1);
    }
    return values;
}

}  // namespace

std::optional<engine::Vec3> TutorialHandler::StringToVector3(std::string_view text) {
    const auto numbers = ReadNumbers<3>(text);
    if (!numbers) return std::nullopt;
    return engine::Vec3{(*numbers)[0], (*numbers)[1], (*numbers)[2]};
}

std::optional<engine::Vec2> TutorialHandler::StringToVector2(std::string_view text) {
    const auto numbers = ReadNumbers<2>(text);
    if (!numbers) return std::nullopt;
    return engine::Vec2{(*numbers)[0], (*numbers)[1]};
}

void TutorialHandler::ReportBadArgument(std::string_view operation, std::string_view argument,
                                        std::string_view expected) const {
    engine::Log::Error("TutorialHandler on '" + gameObject().name() + "': " + std::string(operation) + "(\"" +
                       SavedValues::Readable(argument) + "\") is not done: the argument is not " +
                       std::string(expected));
}

// ---- presentation -----------------------------------------------------------------------

engine::RectTransform* TutorialHandler::PointerRect() const {
    // Null both without a pointer and when its object has no RectTransform; the callers test for
    // it and then do nothing, without logging.
    return _pointer ? _pointer->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}

void TutorialHandler::SetPointerScale(std::string value) {
    const auto scale = StringToVector3(value);
    if (!scale) return ReportBadArgument("SetPointerScale", value, "three numbers such as 1,1,1");
    if (_pointer) _pointer->transform().localScale = *scale;
}

void TutorialHandler::SetPointerSize(std::string value) {
    const auto size = StringToVector2(value);
    if (!size) return ReportBadArgument("SetPointerSize", value, "two numbers such as 200,100");
    if (engine::RectTransform* rect = PointerRect()) rect->setSize(*size);
}

void TutorialHandler::SetPointerPivot(std::string value) {
    const auto pivot = StringToVector2(value);
    if (!pivot) return ReportBadArgument("SetPointerPivot", value, "two numbers such as 0.5,0.5");
    if (engine::RectTransform* rect = PointerRect()) rect->setPivot(*pivot);
}

void TutorialHandler::MovePointerPosition(std::string value) {
    const auto position = StringToVector3(value);
    if (!position) return ReportBadArgument("MovePointerPosition", value, "three numbers such as 0,-120,0");
    if (_pointer) _pointer->gameObject().setLocalPosition(*position);
}

void TutorialHandler::MovePointerAnchoredPosition(std::string value) {
    const auto position = StringToVector3(value);
    if (!position) return ReportBadArgument("MovePointerAnchoredPosition", value, "three numbers such as 0,-120,0");
    if (engine::RectTransform* rect = PointerRect()) rect->setAnchoredPosition({position->x, position->y});
}

void TutorialHandler::ChangePointerAnchors(std::string value) {
    const std::size_t semicolon = value.find(';');
    std::optional<engine::Vec2> min, max;
    // Without a semicolon both pairs stay empty, so the one check below reports that case together
    // with unreadable numbers. "0,0;1,1" gives min (0, 0) and max (1, 1). A second semicolon stays
    // in the last number of the second pair and makes it unreadable.
    if (semicolon != std::string::npos) {
        min = StringToVector2(std::string_view(value).substr(0, semicolon));
        max = StringToVector2(std::string_view(value).substr(semicolon + 1));
    }
    if (!min || !max) return ReportBadArgument("ChangePointerAnchors", value, "two pairs such as 0.5,0.5;0.5,0.5");
    if (engine::RectTransform* rect = PointerRect()) rect->setAnchors(*min, *max);
}

void TutorialHandler::ChangePointerSprite(int index) {
    // The sign is tested before the cast, because a negative index turned into size_t would become
    // a huge number. With an empty _pointerSprites even index 0 is reported.
    if (index < 0 || static_cast<std::size_t>(index) >= _pointerSprites.size())
        return ReportBadArgument("ChangePointerSprite", std::to_string(index),
                                 "an index of _pointerSprites (it has " + std::to_string(_pointerSprites.size()) + ")");
    if (_pointer) _pointer->setSprite(_pointerSprites[static_cast<std::size_t>(index)]);
}

void TutorialHandler::ChangeDarkenAlpha(float alpha) {
    if (!_darken) return;
    engine::Color color = _darken->color();
    color.a = alpha;
    _darken->setColor(color);
}

void TutorialHandler::MoveArrowPosition(std::string side) {
    // The position in kArrowPositionNames is cast straight to the enum, so the two must keep the
    // same order: "Mid Left" is found at 3 and becomes midLeft. The comparison is exact, including
    // case and the space.
    for (std::size_t i = 0; i < kArrowPositionNames.size(); ++i)
        if (side == kArrowPositionNames[i]) _arrowPosition = static_cast<EArrowPosition>(i);
    MoveArrow();
}

// Places the arrow beside the pointer, measuring half the scaled pointer size out from its local
// position. Take a pointer at (100, 50), sized 200 by 100 at scale 1, an arrow 80 high and an
// assist of 10: hw is 100, hh is 50, diagonal is 25 and straight is 50. botMid then gives (100,
// -50) and topRight gives (225, 125). The result is a snapshot: moving or resizing the pointer
// later leaves the arrow where it is until this runs again.
void TutorialHandler::MoveArrow() {
    engine::RectTransform* pointer = PointerRect();
    if (!_arrow || !pointer) return;
    const engine::Vec2 p = pointer->localPosition();
    const engine::Vec2 size = pointer->size();
    const engine::Vec3 scale = _pointer->transform().localScale;
    const float hw = size.x * scale.x / 2.0f;
    const float hh = size.y * scale.y / 2.0f;
    float h = 0.0f;
    // Without a sprite or its RectTransform the height stays 0, and the assist alone sets the gap.
    // The height is taken unscaled, unlike the pointer's size.
    if (_arrowSprite)
        if (const auto* rect = _arrowSprite->GetComponent<engine::RectTransform>()) h = rect->size().y;
    const float a = _arrowAssist;
    // Diagonal sides take a quarter of the arrow and half the gap on each axis, straight sides
    // half the arrow and the whole gap. The arrow points up at angle 0.
    const float diagonal = h / 4.0f + a / 2.0f;
    const float straight = h / 2.0f + a;
    engine::Vec2 at{};
    float angle = 0.0f;
    // Positive angles turn counterclockwise, and each named side turns the arrow towards the
    // pointer: to the right of it, 90 degrees makes an upward arrow point left. A new side needs
    // both its offset and its matching angle.
    switch (_arrowPosition) {
        case EArrowPosition::topLeft: at = {p.x - hw - diagonal, p.y + hh + diagonal}, angle = -135.0f; break;
        case EArrowPosition::topMid: at = {p.x, p.y + hh + straight}, angle = -180.0f; break;
        case EArrowPosition::topRight: at = {p.x + hw + diagonal, p.y + hh + diagonal}, angle = 135.0f; break;
        case EArrowPosition::midLeft: at = {p.x - hw - straight, p.y}, angle = -90.0f; break;
        case EArrowPosition::midRight: at = {p.x + hw + straight, p.y}, angle = 90.0f; break;
        case EArrowPosition::botLeft: at = {p.x - hw - diagonal, p.y - hh - diagonal}, angle = -45.0f; break;
        case EArrowPosition::botMid: at = {p.x, p.y - hh - straight}, angle = 0.0f; break;
        case EArrowPosition::botRight: at = {p.x + hw + diagonal, p.y - hh - diagonal}, angle = 45.0f; break;
        default: break;  // a value outside the eight: (0, 0), not turned
    }
    _arrow->setAnchoredPosition(at);
    _arrow->transform().localRotation = angle;
}

void TutorialHandler::AnimatePointerScale() {
    // Running routines are stopped first, so that a repeated call does not leave an earlier scale
    // animation working against the new one. This stops the component's other routines as well.
    // _basicAnimations is filled in Awake once the tutorial is known to run; before that the call
    // animates nothing.
    StopAllRoutines();
    if (_pointer && _basicAnimations)
        _basicAnimations->AnimateScale(_pointer->transform(), _pointerScaleAnimationCurve, false, 1.0f);
}

// Converts in two steps, world to screen through the camera and then screen to the local space of
// the pointer's parent, because the pointer's local position is relative to that parent. The
// position is taken once: the pointer does not follow a target that moves afterwards. If the
// camera, the parent or its RectTransform is missing, the pointer stays where it was.
void TutorialHandler::MovePointerToWorld(engine::Vec3 world) {
    engine::RectTransform* pointer = PointerRect();
    engine::GameObject* parent = pointer ? pointer->gameObject().parent() : nullptr;
    const engine::Camera* camera = engine().FindObjectOfType<engine::Camera>();
    if (!pointer || !parent || !camera) return;
    // Frames are laid out in the device's logical size; headless runs have the authored size.
    float width = 540.0f, height = 960.0f;
    if (engine::Graphics* graphics = engine().graphics()) {
        width = static_cast<float>(graphics->device().LogicalWidth());
        height = static_cast<float>(graphics->device().LogicalHeight());
    }
    // The view must be built with the same size the interface is laid out in, or the screen point
    // would not match the parent's coordinates. The world z is dropped, since the view works in
    // two dimensions.
    const SDL_FPoint screen = camera->View(width, height).WorldToScreen({world.x, world.y});
    const engine::RectTransform* parentRect = parent->GetComponent<engine::RectTransform>();
    if (!parentRect) return;
    if (const auto local = parentRect->ScreenToLocal({screen.x, screen.y})) pointer->setLocalPosition(*local);
}

// ---- the steps --------------------------------------------------------------------------

void TutorialHandler::MoveToNextTutorialStep() {
    if (TutorialHandler* handler = _liveHandler) handler->MoveToNextTutorialStepInternal();
}

// Moves on by one state in one of two ways, depending on whether the machine has entered its first
// state. Before that, the start state is shifted; afterwards the machine itself changes state. At
// the last state, or when the tutorial is not running, nothing happens and nothing is saved.
void TutorialHandler::MoveToNextTutorialStepInternal() {
    if (!_running || !_stateController) return;
    const unsigned count = _stateController->statesCount();
    if (!MachineStarted()) {
        // The resume check runs when the level's task manager is created, before the state
        // machine has entered its first state: it will start at the step reached instead.
        if (_startState + 1 >= static_cast<int>(count)) return;
        // No state change happens on this path to bring the count forward, so the step is
        // increased by hand. Start state and step grow together: resuming at 10 with 26 states,
        // two calls make both 12, and the machine then starts in state 12.
        _stateController->SetCustomStartState(++_startState);
        IncreaseTutorialStep();
        return;
    }
    if (count == 0 || _stateController->currentState() + 1 >= count) return;
    // The step is not counted here. IncreaseTutorialStep is connected to OnStateChanged, so it
    // counts when the machine reports the change; a direct call here as well would count the move
    // twice.
    _stateController->ChangeState(-1);
}

// A controller with customStart is started by this handler, which therefore keeps its own flag;
// any other controller is asked directly.
bool TutorialHandler::MachineStarted() const {
    return _stateController->customStart() ? _machineStarted : _stateController->started();
}

void TutorialHandler::StartMachine() {
    if (!_stateController->customStart() || _machineStarted) return;
    // The flag is set before CustomStart, so that a move requested while the first state is being
    // entered already goes through ChangeState instead of shifting a start state that has been
    // used. It also makes a second call from LevelLoaded or Start harmless.
    _machineStarted = true;
    _stateController->CustomStart();
}

// The rest of the name after the prefix must be a whole number. "Level 1" gives 17 and "Level 2"
// gives 25, while "Level 0", "Level 1b" and "Menu" give 0, which in Awake leaves the saved step as
// it is.
int TutorialHandler::FirstStepOfScene(std::string_view sceneName) {
    constexpr std::string_view prefix = "Level ";
    if (sceneName.substr(0, prefix.size()) != prefix) return 0;
    const std::string_view digits = sceneName.substr(prefix.size());
    int level = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (error != std::errc() || end != digits.data() + digits.size() || level <= 0) return 0;
    return level == 1 ? kFirstStepOfSecondRestaurant : kLastStep;
}

void TutorialHandler::Awake() {
    _currentTutorialStep = SavedValues::ReadInt(engine().store(), prefName, 0, 0, INT_MAX);
    // A game saved before the tutorial existed may be past the first restaurant already: its
    // steps start in the restaurant the player is in, not with the first restaurant's steps.
    if (const engine::Scene* scene = gameObject().scene()) {
        const int first = FirstStepOfScene(scene->name());
        // The step is raised here but not lowered: a saved 5 in "Level 1" becomes 17, and a saved
        // 20 stays 20. The raised value is stored at once, so later loads start from it even if no
        // step is finished in this session.
        if (_currentTutorialStep < first) {
            _currentTutorialStep = first;
            engine().store().SetInt(prefName, _currentTutorialStep);
        }
    }
    // Published before the early returns below, so that code asking for the current step gets the
    // saved number even when this handler hides itself.
    TutorialProgress::_currentStep = _currentTutorialStep;
    if (!_stateController) {
        engine::Log::Error("TutorialHandler on '" + gameObject().name() +
                           "' has no _stateController: the tutorial cannot run and is hidden");
        gameObject().SetActive(false);
        return;
    }
    const unsigned count = _stateController->statesCount();
    // The last state counts as finished. With 26 states a saved step of 25 hides the object, while
    // 24 still runs. Returning here leaves _running false and connects nothing, so the later
    // callbacks do nothing.
    if (count == 0 || _currentTutorialStep >= static_cast<int>(count) - 1) {
        gameObject().SetActive(false);
        return;
    }
    _running = true;
    _basicAnimations.emplace(*this);
    _liveHandler = this;
    // The preparation is chosen from the step, not from the scene name. Steps below 17 need the
    // line and the worker looked up; from 17 on nothing is looked up.
    _setLevelEssentials = _currentTutorialStep < kFirstStepOfSecondRestaurant ? &TutorialHandler::Level0TutorialPreparations
                                                     : &TutorialHandler::Level1TutorialPreparations;
    if (_arrow) {
        engine::GameObject& arrow = _arrow->gameObject();
        // The arrow object may be a holder with the visible sprite as its first child, or the
        // sprite itself. MoveArrow reads the height from whichever is chosen here.
        _arrowSprite = arrow.childCount() > 0 ? &arrow.child(0) : &arrow;
    }
    _startState = _currentTutorialStep;
    // Set in Awake, before Start can start the machine, so that the first state entered is the one
    // belonging to the saved step. _startState keeps the same number for moves made before the
    // machine starts.
    _stateController->SetCustomStartState(_startState);
    _stateChangedSubscription =
        _stateController->OnStateChanged.Connect(this, &TutorialHandler::IncreaseTutorialStep);
    _sceneLoadedSubscription = engine().sceneLoaded.Connect(this, &TutorialHandler::OnSceneLoaded);
    _levelLoadedSubscription = TaskManager::OnStaticTaskManagerSet.Connect(this, &TutorialHandler::LevelLoaded);
}

void TutorialHandler::Start() {
    if (!_running) return;
    // A controller authored to be started by its owner; otherwise it starts itself.
    StartMachine();
    // A task manager placed before this object in the scene announced itself before this
    // handler listened.
    if (_justStarted && TaskManager::GetFactoriesController()) LevelLoaded();
}

// The callback is moved out and the member cleared before it runs, so it runs once and may itself
// schedule another. The explicit null is needed because a moved-from std::function is not
// guaranteed to be empty.
void TutorialHandler::Update() {
    if (!_restoreScreen) return;
    const std::function<void()> restore = std::move(_restoreScreen);
    _restoreScreen = nullptr;
    restore();
}

// There is a single slot: a second call before the next Update replaces the first callback rather
// than queueing behind it.
void TutorialHandler::RestoreScreenWhenStarted(std::function<void()> restore) { _restoreScreen = std::move(restore); }

// The preparation runs each time a task manager announces itself, but the resume check runs once,
// guarded by _justStarted. The preparation has to come first, because the resume check may hide
// _factoryHandler and listen to _worker.
void TutorialHandler::LevelLoaded() {
    if (!_running) return;
    (this->*_setLevelEssentials)();
    if (!_justStarted) return;
    _justStarted = false;
    // A controller with customStart is running from here on, so steps skipped by the resume check
    // go through ChangeState. For a controller that starts itself this call does nothing, and the
    // skips may still shift its start state.
    StartMachine();
    FirstStepToShowCheck();
}

// Fills in just what the scene data left empty, taking the first line and the first child of the
// workers controller. If these cannot be found the fields stay null, and ListenForStep logs the
// step that needed them.
void TutorialHandler::Level0TutorialPreparations() {
    if (!_factoryHandler)
        if (FactoriesController* factories = TaskManager::GetFactoriesController();
            factories && !factories->GetAllFactoryHandlers().empty())
            _factoryHandler = factories->GetAllFactoryHandlers().front();
    if (!_worker)
        if (WorkersController* workers = TaskManager::GetWorkersController();
            workers && workers->gameObject().childCount() > 0)
            _worker = workers->gameObject().child(0).GetComponent<AbstractWorker>();
}

void TutorialHandler::OnSceneLoaded(const std::string& sceneName) {
    if (sceneName == _sceneName) engine::InvokeAll(performOnSceneLoaded);
}

// Adds one per state change without looking at which state was entered, so step and state index
// stay equal as long as the machine moves one state at a time. The value is published and stored
// on each call, which is what makes resuming possible.
void TutorialHandler::IncreaseTutorialStep() {
    ++_currentTutorialStep;
    TutorialProgress::_currentStep = _currentTutorialStep;
    engine().store().SetInt(prefName, _currentTutorialStep);
}

void TutorialHandler::FinishTutorial() { gameObject().SetActive(false); }

// A button carries both actions configured in the scene and listeners added in code, so both are
// run, the configured ones first. Leaving out either would reproduce just part of a tap.
void TutorialHandler::PerformClick(engine::Button* button) {
    if (!button) return;
    engine::InvokeAll(button->onClickActions());
    button->onClick.Invoke();
}

// Subscribes the event that ends the given step, held in _stepSubscription. When the object that
// raises the event is absent, the problem is logged and nothing is subscribed, so the tutorial
// stays at that step. A new step needs a case here, a state at the same index and, if it cannot
// simply wait after a restart, a case in FirstStepToShowCheck.
void TutorialHandler::ListenForStep(int step, Tip* tip) {
    // Serves the events that carry no arguments. The step number is captured, so cases 2 and 12
    // can share one subscription line and still continue to 3 and 13. Events with arguments need
    // their own lambdas below.
    auto trigger = [this, step] { OnStepTriggered(step); };
    auto missing = [this, step](std::string_view what) {
        engine::Log::Error("TutorialHandler on '" + gameObject().name() + "': step " + std::to_string(step) +
                           " waits for " + std::string(what) + ", which the level does not have");
    };
    auto listenToButton = [&](engine::Button* button, std::string_view name) {
        if (!button) return missing(name);
        _stepSubscription = button->onClick.Connect(trigger);
    };
    FactoryHandler* line = _factoryHandler;
    switch (step) {
        case 0:
            if (!_worker) return missing("the first order of _worker");
            // The event also reports tasks in other states, so a finished task counts just when
            // its status says the order was taken. Anything else leaves the subscription in place
            // and the step waiting.
            _stepSubscription = _worker->OnTaskFinished.Connect([this](TaskInfoPtr task) {
                if (task && task->status == ETaskStatus::orderTaken) OnStepTriggered(0);
            });
            return;
        case 1:
            if (!line) return missing("the open bubble of _factoryHandler");
            _stepSubscription = line->OnToggleUIOpenBubble.Connect(trigger);
            return;
        case 2:
        case 12:
            if (!line) return missing("a new station of _factoryHandler");
            _stepSubscription = line->OnNewFactoryInBoxCame.Connect(trigger);
            return;
        case 3:
            if (!line) return missing("a station of _factoryHandler opened");
            // Step 3 ignores an event without a factory and keeps waiting, whereas step 13 below
            // accepts the same event whatever it carries.
            _stepSubscription = line->OnAnyFactoryOpened.Connect([this](Factory* factory, Resource*) {
                if (factory) OnStepTriggered(3);
            });
            return;
        case 13:
            if (!line) return missing("a station of _factoryHandler opened");
            _stepSubscription = line->OnAnyFactoryOpened.Connect([this](Factory*, Resource*) { OnStepTriggered(13); });
            return;
        case 4:
            if (!line) return missing("an affordable upgrade of _factoryHandler");
            // Both flags must be true in the same event; an upgrade that is available while the
            // second flag is false leaves step 4 waiting.
            _stepSubscription = line->OnUpgradeAvaliableCheck.Connect([this](bool avaliable, bool opened) {
                if (avaliable && opened) OnStepTriggered(4);
            });
            return;
        case 5:
            if (!line) return missing("the information bubble of _factoryHandler");
            _stepSubscription = line->OnToggleUIInfoBubble.Connect(trigger);
            return;
        case 6:
            if (!line) return missing("an upgrade of _factoryHandler");
            _stepSubscription = line->OnFactoryHandlerUpgrade.Connect([this](FactoryHandler*) { OnStepTriggered(6); });
            return;
        case 7: _stepSubscription = AffectorsHandler::OnAnyAffectorAvaliable.Connect(trigger); return;
        case 8: return listenToButton(_upgradeButton, "_upgradeButton");
        case 9:
            _stepSubscription =
                AffectorUIProvider::OnAnyAffectorBought.Connect([this](AffectorUIProvider*) { OnStepTriggered(9); });
            return;
        case 10: return listenToButton(_affectorsWindowCloseButton, "_affectorsWindowCloseButton");
        case 11:
            if (WorkersController* workers = TaskManager::GetWorkersController())
                _stepSubscription = workers->OnNewAvaliableWorkerAppeared.Connect(trigger);
            else
                missing("a new worker of the workers controller");
            return;
        case 14:
            if (FactoriesController* factories = TaskManager::GetFactoriesController())
                _stepSubscription = factories->OnAllFactoriesReachedMaxLevel.Connect(trigger);
            else
                missing("every line at its maximum level");
            return;
        case 15: return listenToButton(_moveOutButton, "_moveOutButton");
        case 16: return listenToButton(_expansionButton, "_expansionButton");
        case 17:
            // The offer is passed along because step 17 has to change that very offer, and step 18
            // has to undo the change on the one that was used.
            _stepSubscription = AdOfferUIProvider::OnAdOfferShowed.Connect(
                [this](AdOfferUIProvider* offer) { OnStepTriggered(17, nullptr, offer); });
            return;
        case 18:
            _stepSubscription = AdOfferUIProvider::OnAdOfferUsed.Connect(
                [this](AdOfferUIProvider* offer) { OnStepTriggered(18, nullptr, offer); });
            return;
        case 19: _stepSubscription = PersistentBoostersHandler::OnAnyBoosterAvaliable.Connect(trigger); return;
        case 20: return listenToButton(_boostersButton, "_boostersButton");
        case 21:
            _stepSubscription = PersistentBoosterUIProvider::OnAnyPersistentBoosterUpgradeBought.Connect(
                [this](PersistentBoosterUIProvider*) { OnStepTriggered(21); });
            return;
        case 22: return listenToButton(_boostersWindowCloseButton, "_boostersWindowCloseButton");
        case 23:
            _stepSubscription = Tip::OnAnyTipShowed.Connect([this](Tip* shown) { OnStepTriggered(23, shown); });
            return;
        case 24:
            // Step 24 watches one particular tip, the one step 23 saw appear. This is why it
            // cannot be resumed after a restart, when that tip no longer exists, and
            // FirstStepToShowCheck finishes the tutorial instead.
            if (!tip) return missing("a tip picked");
            _stepSubscription = tip->OnTipPicked.Connect([this](Tip* picked) { OnStepTriggered(24, picked); });
            return;
        default: return;
    }
}

// Drops the fired subscription first, so a repeat of the same event cannot advance the tutorial
// twice. Most cases then subscribe the next step before moving the machine, so that an event
// raised by the new state's own actions is already heard. Keep that order when adding a case.
void TutorialHandler::OnStepTriggered(int step, Tip* tip, AdOfferUIProvider* offer) {
    UnsubscribeOnTutorialStep();
    switch (step) {
        case 0:
            // Brings back the line that the resume check hid at step 0, before step 1 starts
            // waiting for its bubble to open.
            if (_factoryHandler) _factoryHandler->gameObject().SetActive(true);
            ListenForStep(1);
            MoveToNextTutorialStepInternal();
            return;
        case 4:
            // The bubble is closed before step 5 subscribes, so the closing itself cannot be taken
            // for the toggle that step 5 waits for.
            FactoryHandlerUIProvider::CloseOpenedBubble();
            ListenForStep(5);
            MoveToNextTutorialStepInternal();
            return;
        case 16:
            // Moving first stores 17 before anything else happens, so the handler of "Level 1"
            // finds its own first step in the store. The preparation is switched as well, since a
            // later announcement of a task manager should no longer look up the first restaurant's
            // objects.
            MoveToNextTutorialStepInternal();
            _setLevelEssentials = &TutorialHandler::Level1TutorialPreparations;
            ListenForStep(17);
            return;
        case 17:
            ListenForStep(18);
            // The first offer stays on screen until used and is granted without an advertisement.
            if (offer) {
                offer->SetTimer(-1.0f);
                offer->setAdOfferTutorialActive(true);
            }
            MoveToNextTutorialStepInternal();
            return;
        case 18:
            ListenForStep(19);
            // Takes back the flag set on the offer at step 17; the timer set there is not touched
            // here.
            if (offer) offer->setAdOfferTutorialActive(false);
            MoveToNextTutorialStepInternal();
            return;
        case 22:
            FactoryHandlerUIProvider::CloseOpenedBubble();
            // The chance is forced before step 23 starts listening for a tip, so the player does
            // not have to wait for luck to see one.
            ChangeBoosterChance();
            ListenForStep(23);
            MoveToNextTutorialStepInternal();
            return;
        case 23:
            // The pointer is aimed before the machine moves on, while the tip is at hand. The
            // tips' chance is restored in the same step, because one forced tip is enough for step
            // 24.
            if (tip) MovePointerToWorld(tip->gameObject().position() + engine::Vec3{0.0f, kTipPointerLift, 0.0f});
            RestoreBoosterChance();
            ListenForStep(24, tip);
            MoveToNextTutorialStepInternal();
            return;
        case 24:
            // The move comes before hiding because FinishTutorial saves nothing itself. With 26
            // states the step becomes 25, and the next Awake sees the end and hides the object.
            MoveToNextTutorialStepInternal();
            FinishTutorial();
            return;
        default:
            if (step >= 0 && step < 24) {
                ListenForStep(step + 1);
                MoveToNextTutorialStepInternal();
            }
            return;
    }
}

// What a resumed step shows (a bubble, a window, forced tips) is restored once every component
// of the level has started: the check itself runs while the level's task manager is created,
// before the bubbles, windows and the boosters table are ready. What it listens for is
// subscribed at once, so that no event of the level's start is missed.
void TutorialHandler::FirstStepToShowCheck() {
    auto next = [this] { MoveToNextTutorialStepInternal(); };
    // The case is chosen by the step as it was saved; calls to next() change the number but not
    // the branch taken. Each skipping case must listen for the step it lands on: 3 moves once and
    // listens for 4.
    switch (_currentTutorialStep) {
        case 0:
            // The line stays hidden until the first order is taken; OnStepTriggered shows it again
            // when step 0 ends.
            if (_factoryHandler) _factoryHandler->gameObject().SetActive(false);
            ListenForStep(0);
            return;
        case 1:
            if (_factoryHandler) _factoryHandler->gameObject().SetActive(true);
            ListenForStep(1);
            return;
        case 2:
            RestoreScreenWhenStarted([this] {
                if (_factoryHandler) _factoryHandler->OnMouseClick();
            });
            ListenForStep(2);
            return;
        case 3: next(); return ListenForStep(4);
        case 6:
            RestoreScreenWhenStarted([this] {
                if (_factoryHandler) _factoryHandler->OnMouseClick();
            });
            ListenForStep(6);
            return;
        case 9:
            ListenForStep(9);
            // The button clicked is the one that ended step 8, so its window is open again for
            // step 9. Step 9 listens for a purchase, not for this button, so the click does not
            // advance the tutorial. Steps 16 and 21 use the buttons of steps 15 and 20 in the same
            // way.
            RestoreScreenWhenStarted([this] { PerformClick(_upgradeButton); });
            return;
        case 10:
            // Step 10 waits for the close button of a window that nothing opens here, so it is
            // passed over together with step 11: two moves turn 10 into 12, the step listened for.
            next();
            next();
            return ListenForStep(12);
        case 11: next(); return ListenForStep(12);
        case 13: next(); return ListenForStep(14);
        case 16:
            ListenForStep(16);
            RestoreScreenWhenStarted([this] { PerformClick(_moveOutButton); });
            return;
        // Step 18 depends on the offer that step 17 prepared, which is not carried over a restart,
        // so the tutorial goes on from 19.
        case 18: next(); return ListenForStep(19);
        case 21:
            ListenForStep(21);
            RestoreScreenWhenStarted([this] { PerformClick(_boostersButton); });
            return;
        case 22:
            next();
            // The step is already 23 here, and it needs a tip to appear. A new handler starts with
            // _tipsForced false, so the chance has to be forced again, as it is for a saved 23
            // below.
            RestoreScreenWhenStarted([this] { ChangeBoosterChance(); });
            return ListenForStep(23);
        case 23:
            RestoreScreenWhenStarted([this] { ChangeBoosterChance(); });
            return ListenForStep(23);
        case 24: next(); return FinishTutorial();
        case 25: return FinishTutorial();
        default:
            // The remaining steps (4, 5, 7, 8, 12, 14, 15, 17, 19 and 20) need nothing restored
            // and simply wait for their event.
            if (_currentTutorialStep >= 0 && _currentTutorialStep < 25) ListenForStep(_currentTutorialStep);
            return;
    }
}

// ---- forced tips ------------------------------------------------------------------------

void TutorialHandler::ChangeBoosterChance() {
    // Forced already: the value kept is the player's, not the forced 100.
    if (_tipsForced) return;
    const std::shared_ptr<PersistentBooster> booster =
        PersistentBoostersHandler::FindBooster(PersistentBoostersHandler::GetTipBoosterId());
    // HasLevel guards the index used below. On failure the flag stays false, so there is nothing
    // to restore later, and step 23 waits for a tip at the ordinary chance.
    if (!booster || !booster->HasLevel(booster->currLevel())) {
        engine::Log::Warning("TutorialHandler: no tip booster to force the tips with");
        return;
    }
    PersistentBoosterLevelInfo& entry = booster->levelsInfo[static_cast<std::size_t>(booster->currLevel())];
    // The value and its level are kept before the entry is overwritten. An entry with price 50 and
    // value 5 becomes price 50 and value 100, and RestoreBoosterChance later puts the 5 back at
    // that level.
    _tipChance = entry.value;
    _forcedTipLevel = booster->currLevel();
    entry = PersistentBoosterLevelInfo{entry.price, 100.0f};
    _tipsForced = true;
    PersistentBoostersHandler::SetBoosters(PersistentBoostersHandler::boosters());
}

void TutorialHandler::RestoreBoosterChance() {
    if (!_tipsForced) return;
    // Cleared before the lookup, so the call from OnDestroy after a restore in step 23 does
    // nothing, and a booster that cannot be found is not tried again.
    _tipsForced = false;
    const std::shared_ptr<PersistentBooster> booster =
        PersistentBoostersHandler::FindBooster(PersistentBoostersHandler::GetTipBoosterId());
    // The entry that was forced, even when the player has bought a level since.
    if (!booster || !booster->HasLevel(_forcedTipLevel)) return;
    PersistentBoosterLevelInfo& entry = booster->levelsInfo[static_cast<std::size_t>(_forcedTipLevel)];
    // The price is read from the entry as it is now; just the value goes back to the one kept in
    // _tipChance.
    entry = PersistentBoosterLevelInfo{entry.price, _tipChance};
    PersistentBoostersHandler::SetBoosters(PersistentBoostersHandler::boosters());
}

// ---- going away -------------------------------------------------------------------------

void TutorialHandler::OnDestroy() {
    _sceneLoadedSubscription.Reset();
    _stateChangedSubscription.Reset();
    _levelLoadedSubscription.Reset();
    UnsubscribeOnTutorialStep();
    // The boosters table outlives the scene: a forced chance must not outlive the step.
    RestoreBoosterChance();
    // The next level's handler may have come up already; its step stays.
    if (_liveHandler.Get() == this || !_liveHandler.Get()) TutorialProgress::_currentStep = -1;
    if (_liveHandler.Get() == this) _liveHandler = nullptr;
}

}  // namespace game
