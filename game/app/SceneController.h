#pragma once
// The entry point of a restaurant scene for changing scenes: it saves which scene the loading
// screen is to load next and changes to the loading scene behind the level's preloading
// screen (a full-screen cover). One per level scene; the latest one created serves.
//   { "type": "SceneController", "fields": { "_preloadingScreen": { "ref": 40 } } }
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/SessionValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/common/LevelEvents.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

class SceneController : public engine::Component {
public:
    static constexpr std::string_view kLoadingSceneName = "Loading";
    static constexpr std::string_view kLevelScenePrefix = "Level ";

    // Raised when a scene change begins, before the preloading screen shows.
    static inline engine::SessionEvent<>& OnStartLoadingScene = LevelEvents::OnStartLoadingScene;

    // The controller of the current level scene and its preloading screen; null between levels.
    static SceneController* instance() { return _instance; }
    static engine::GameObject* staticPreloadingScreen() { return _staticPreloadingScreen; }

    // "Level 9" -> "Level 10"; nothing for a name that is not "Level " and a number.
    static std::optional<std::string> NextLevelName(std::string_view levelSceneName);

    // Saves the level after the active one as the scene to load and changes to the loading
    // scene. Returns false, changing nothing, when the active scene is no level scene (or has
    // the last number there is). The name and what the OnStartLoadingScene handlers save are
    // one commit, joined to the caller's player action when there is one.
    static bool StartLoadingNextLevel(engine::Engine& engine);
    // Saves `sceneName` as the scene to load and changes to the loading scene; one commit too.
    static void StartLoadingScene(engine::Engine& engine, std::string sceneName);
    // Raises OnStartLoadingScene, shows the preloading screen and starts loading `sceneName`,
    // all at once; hides the screen when the load is done (if it and the routine's runner are
    // still there). Runs on the current controller.
    static engine::Routine LoadSceneAsync(engine::Engine& engine, std::string sceneName);

    engine::GameObject* preloadingScreen() const { return _preloadingScreen; }
    void setPreloadingScreen(engine::GameObject* screen) { _preloadingScreen = screen; }

    static void Fields(engine::FieldVisitor& v, SceneController& self);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Changes to the loading scene through the current controller, if there is one.
    static void LoadLoadingScene();

    static inline engine::SessionValue<SceneController*> _instance;
    static inline engine::SessionValue<engine::GameObject*> _staticPreloadingScreen;

    engine::GameObject* _preloadingScreen = nullptr;
};

}  // namespace game
