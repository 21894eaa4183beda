#pragma once
// A looping object sound (a busy station, a walking character) as game logic sees it: the
// logic only follows the sound setting; starting and stopping the sound are authored with the
// object's states. The presentation layer implements it with a component over an engine source.
namespace game {

class IAudioSource {
public:
    virtual ~IAudioSource() = default;
    virtual void SetMute(bool muted) = 0;
    virtual bool IsMuted() const = 0;
};

}  // namespace game
