#pragma once
// The hub of a restaurant level. Other long-lived components learn from it that a level's
// controllers can be reached: OnStaticTaskManagerSet is raised once the level's task manager has
// applied the level settings and set its static references.
#include "engine/core/Event.h"

namespace game {

class TaskManager {
public:
    static engine::Event<> OnStaticTaskManagerSet;
};

}  // namespace game
