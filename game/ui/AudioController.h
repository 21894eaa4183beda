#pragma once
// The game's sound settings and effects. Object sounds follow the sound setting through
// OnSoundToggled; game code asks for the click and revenue effects through the two requests.
#include "engine/core/Event.h"

namespace game {

class AudioController {
public:
    // Whether sounds are muted; raised when the setting changes and when a level is ready.
    static engine::Event<bool> OnSoundToggled;
    // Requests to play an effect from its start.
    static engine::Event<> OnNeedToPlayRevenueSound;
    static engine::Event<> OnNeedToPlayClickSound;
};

}  // namespace game
