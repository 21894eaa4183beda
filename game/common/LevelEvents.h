#pragma once
// The level's events that logic in every folder listens to. They live here, not with the window
// or the controller that raises them, so that the task manager, the currency controller and the
// boosters reach them without knowing the shell; MovingOutWindow::OnExpanse and
// SceneController::OnStartLoadingScene are these same events under their usual names. Each engine
// has its own: the handlers are kept in its session.
#include "engine/core/SessionEvent.h"

namespace game {

struct LevelEvents {
    LevelEvents() = delete;

    // Raised after the player expanded: every holder of restaurant-bound state resets it then.
    static inline engine::SessionEvent<> OnExpanse;
    // Raised when a scene change begins, before the preloading screen shows.
    static inline engine::SessionEvent<> OnStartLoadingScene;
    // Raised when a level's task manager has set the static references to its controllers
    // (TaskManager::OnStaticTaskManagerSet).
    static inline engine::SessionEvent<> OnStaticTaskManagerSet;
};

}  // namespace game
