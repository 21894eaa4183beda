/*
 * Turns play, stop and volume calls into SDL_mixer calls on one leased channel. Those calls first
 * ask LiveSession, which gives nothing without a channel or once the session is gone, and the
 * mixer is then left alone. Mute and volume are stored regardless and reach the mixer through
 * ApplyVolume.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixerSession.h"
#include "engine/audio/SoundClip.h"

namespace engine {

AudioSource::AudioSource(const AudioDevice& device) { Bind(device._session); }

// The settings are taken before Bind, which pushes them to the copy's own new channel.
AudioSource::AudioSource(const AudioSource& other) : _volume(other._volume), _muted(other._muted) {
    Bind(other.LiveSession());
}

AudioSource& AudioSource::operator=(const AudioSource& other) {
    if (this != &other) {
        // The copy leases its channel while this source still holds its old one, which the move
        // then releases.
        AudioSource copy(other);
        *this = std::move(copy);
    }
    return *this;
}

AudioSource::AudioSource(AudioSource&& other) noexcept
    : _session(std::move(other._session)),
      _channel(std::exchange(other._channel, -1)),
      _volume(other._volume),
      _muted(other._muted) {
    other._session.reset();
}

AudioSource& AudioSource::operator=(AudioSource&& other) noexcept {
    if (this != &other) {
        // The old channel must go back before _channel is overwritten, or it would stay leased.
        Release();
        _session = std::move(other._session);
        other._session.reset();
        _channel = std::exchange(other._channel, -1);
        _volume = other._volume;
        _muted = other._muted;
    }
    return *this;
}

AudioSource::~AudioSource() { Release(); }

void AudioSource::Bind(const std::shared_ptr<MixerSession>& session) {
    if (!session) return;
    const int channel = session->AcquireChannel();
    if (channel < 0) return;
    _session = session;
    _channel = channel;
    ApplyVolume();
}

void AudioSource::Release() {
    if (auto session = LiveSession()) session->ReleaseChannel(_channel);
    _session.reset();
    _channel = -1;
}

std::shared_ptr<MixerSession> AudioSource::LiveSession() const {
    if (_channel < 0) return nullptr;
    return _session.lock();
}

void AudioSource::ApplyVolume() const {
    if (!LiveSession()) return;
    // A volume of 0.5 gives 64 of the mixer's 128; muting leaves _volume alone, so unmuting
    // restores it.
    const int level = _muted ? 0 : static_cast<int>(std::lround(_volume * MIX_MAX_VOLUME));
    Mix_Volume(_channel, level);
}

void AudioSource::Play(const SoundClip& clip, bool loop) {
    const auto session = LiveSession();
    if (!session) return;
    Mix_Chunk* chunk = clip.MixChunk();
    if (!chunk || !clip.BelongsTo(*session)) {
        // Halting keeps the previous clip from playing on in place of the one asked for.
        Mix_HaltChannel(_channel);
        return;
    }
    // Playing on a channel that is busy restarts it with the new clip, from its start.
    Mix_PlayChannel(_channel, chunk, loop ? -1 : 0);
}

void AudioSource::Stop() {
    if (LiveSession()) Mix_HaltChannel(_channel);
}

bool AudioSource::IsPlaying() const { return LiveSession() && Mix_Playing(_channel) != 0; }

void AudioSource::SetMute(bool muted) {
    _muted = muted;
    ApplyVolume();
}

void AudioSource::SetVolume(float volume) {
    // Written so that NaN lands on silence rather than on an undefined level.
    _volume = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    ApplyVolume();
}

}  // namespace engine
