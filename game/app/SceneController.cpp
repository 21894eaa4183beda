/*
 * Saves the name of the scene to load next and changes from a level to the loading scene. Both
 * StartLoading functions write the name within a PlayerAction and then call LoadLoadingScene,
 * which runs LoadSceneAsync as a routine on the controller that awoke last. Awake publishes that
 * controller and its screen in static session values, and OnDestroy withdraws them. With no
 * controller the name is still saved, but only a warning follows.
 */
#include "game/app/SceneController.h"

#include <charconv>
#include <limits>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/app/Loading.h"
#include "game/common/PlayerAction.h"

namespace game {

REGISTER_COMPONENT(SceneController, engine::Component);

void SceneController::Fields(engine::FieldVisitor& v, SceneController& self) {
    v("_preloadingScreen", self._preloadingScreen);
}

void SceneController::Awake() {
    _instance = this;
    _staticPreloadingScreen = _preloadingScreen;
}

// The screen belongs to this controller's scene and goes with it: no one may reach it after.
void SceneController::OnDestroy() {
    // If a newer controller awoke before this one is destroyed, the static values already belong
    // to it and must stay.
    if (_instance != this) return;
    _instance = nullptr;
    _staticPreloadingScreen = nullptr;
}

std::optional<std::string> SceneController::NextLevelName(std::string_view levelSceneName) {
    if (!levelSceneName.starts_with(kLevelScenePrefix)) return std::nullopt;
    const std::string_view digits = levelSceneName.substr(kLevelScenePrefix.size());
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // from_chars stops at the first character that is no digit, so `end` must be the end of the
    // text: "Level 9b" is refused. The largest int is refused because adding 1 would overflow.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || number < 0 ||
        number == std::numeric_limits<int>::max())
        return std::nullopt;
    return std::string(kLevelScenePrefix) + std::to_string(number + 1);
}

bool SceneController::StartLoadingNextLevel(engine::Engine& engine) {
    const std::string& active = engine.activeScene().name();
    const std::optional<std::string> next = NextLevelName(active);
    if (!next) {
        engine::Log::Error("SceneController: the active scene \"" + active +
                           "\" is no level scene; there is no next level to load");
        return false;
    }
    // The name and what OnStartLoadingScene resets are one commit (with the caller's action).
    PlayerAction action(engine);
    // A restaurant that ships as a content bundle is saved by its address in the table.
    Loading::setSceneToLoad(engine.store(), Loading::AddressOf(*next));
    LoadLoadingScene();
    return true;
}

void SceneController::StartLoadingScene(engine::Engine& engine, std::string sceneName) {
    PlayerAction action(engine);
    Loading::setSceneToLoad(engine.store(), std::move(sceneName));
    LoadLoadingScene();
}

void SceneController::LoadLoadingScene() {
    if (!_instance) {
        engine::Log::Warning("SceneController: no level scene controller is running; the loading scene is not loaded");
        return;
    }
    _instance->StartRoutine(LoadSceneAsync(_instance->engine(), std::string(kLoadingSceneName)));
}

engine::Routine SceneController::LoadSceneAsync(engine::Engine& engine, std::string sceneName) {
    OnStartLoadingScene.Invoke();
    if (_staticPreloadingScreen) _staticPreloadingScreen->SetActive(true);
    const std::shared_ptr<engine::AsyncOperation> load = engine.LoadSceneAsync(sceneName);
    while (!load->isDone()) co_await engine::NextFrame{};
    // The static value is read again after the wait, because the level's controller may have been
    // destroyed meanwhile and have set it to null.
    if (_staticPreloadingScreen) _staticPreloadingScreen->SetActive(false);
}

}  // namespace game
