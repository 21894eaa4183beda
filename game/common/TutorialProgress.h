#pragma once
// Which step the level's tutorial is at, for those that follow the tutorial without knowing it
// (the autoplayer): the tutorial sits above every other folder, so nobody includes it. Written
// by the level's TutorialHandler only; each engine has its own.
#include "engine/core/SessionValue.h"

namespace game {

struct TutorialProgress {
    TutorialProgress() = delete;

    // The step of the level's tutorial: the saved one, also once the tutorial is over (25); -1
    // while no loaded scene has a tutorial.
    static int CurrentStep() { return _currentStep; }

    static inline engine::SessionValue<int> _currentStep{-1};
};

}  // namespace game
