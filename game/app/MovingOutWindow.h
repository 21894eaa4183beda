#pragma once
// The window that moves the player out to the next restaurant. OnExpanse is raised when the
// player expands: every holder of restaurant-bound state resets it then.
#include "engine/core/Event.h"

namespace game {

class MovingOutWindow {
public:
    static engine::Event<> OnExpanse;
};

}  // namespace game
