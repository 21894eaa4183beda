/*
 * Suspends between tests of a predicate; a `sleep` of 500 becomes a 0.5 second wait.
 */
#include "game/common/TaskUtils.h"

#include <algorithm>

namespace game {

engine::Task<void> TaskUtils::WaitUntil(std::function<bool()> predicate, int sleep) {
    const float seconds = static_cast<float>(std::max(sleep, 0)) / 1000.0f;
    while (!predicate()) co_await engine::WaitRealSeconds{seconds};
}

}  // namespace game
