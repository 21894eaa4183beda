#pragma once
// An asynchronous wait that re-tests a condition at a fixed interval without blocking the
// frame loop (the content-bundle loader waits on it).
#include <functional>

#include "engine/routine/Routine.h"

namespace game {

class TaskUtils {
public:
    TaskUtils() = delete;

    // Completes once `predicate` returns true: tested at once, then again every `sleep`
    // milliseconds of unscaled time. It resumes on the engine's main thread (the one running
    // the frame loop that started it), so the predicate may read game state. A predicate that
    // throws ends the task as faulted with that exception. A negative `sleep` counts as 0:
    // the condition is then re-tested once per frame. Nothing cancels the wait.
    static engine::Task<void> WaitUntil(std::function<bool()> predicate, int sleep);
};

}  // namespace game
