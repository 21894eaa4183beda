#pragma once
// The sound events game logic raises and listens to. They live here, not with the audio
// controller that answers them, so that stations, customers and workers follow the sound setting
// and ask for effects without knowing the presentation layer; AudioController::OnSoundToggled
// and the two requests there are these same events under their usual names. Each engine has its
// own: the handlers are kept in its session.
#include "engine/core/SessionEvent.h"

namespace game {

struct AudioEvents {
    AudioEvents() = delete;

    // Whether sounds are muted; raised when the setting changes and when a level is ready.
    static inline engine::SessionEvent<bool> OnSoundToggled;
    // Requests to play an effect from its start.
    static inline engine::SessionEvent<> OnNeedToPlayRevenueSound;
    static inline engine::SessionEvent<> OnNeedToPlayClickSound;
};

}  // namespace game
