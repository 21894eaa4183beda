#pragma once
// A sound that game logic starts and stops itself (the workers' shared walking sound, a
// customer's voice), besides following the sound setting. Play always starts from the
// beginning. The presentation layer implements it with a component over an engine source.
#include "game/common/IAudioSource.h"

namespace game {

class IPlayableAudioSource : public IAudioSource {
public:
    virtual void Play() = 0;
    virtual void Stop() = 0;
};

}  // namespace game
