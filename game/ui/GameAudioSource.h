#pragma once
// A scene sound source as game logic sees it: the engine's source, answering to the game's
// sound interfaces so stations, characters and the audio controller can mute and play it.
#include "engine/audio/AudioPlayer.h"
#include "game/common/IPlayableAudioSource.h"

namespace game {

class GameAudioSource : public engine::AudioPlayer, public IPlayableAudioSource {
public:
    static void Fields(engine::FieldVisitor&, GameAudioSource&) {}
    void SetMute(bool muted) override { setMute(muted); }
    bool IsMuted() const override { return mute(); }
    void Play() override { AudioPlayer::Play(); }
    void Stop() override { AudioPlayer::Stop(); }
};

}  // namespace game
