#pragma once
// The level's events that logic in every folder listens to. They live here, not with the window
// or the controller that raises them, so that the task manager, the currency controller and the
// boosters reach them without knowing the shell; MovingOutWindow::OnExpanse and
// SceneController::OnStartLoadingScene are these same events under their usual names.
#include "engine/core/Event.h"

namespace game {

struct LevelEvents {
    LevelEvents() = delete;

    // Raised after the player expanded: every holder of restaurant-bound state resets it then.
    static engine::Event<> OnExpanse;
    // Raised when a scene change begins, before the preloading screen shows.
    static engine::Event<> OnStartLoadingScene;
};

}  // namespace game
