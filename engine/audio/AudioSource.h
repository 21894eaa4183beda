#pragma once
// A place sounds play from, held by value in the object that makes the sound.
//
// Each source leases its own mixer channel, so sources never cut each other off. Muting keeps the
// sound running silently (IsPlaying stays true), as in mainstream engines: a muted looping sound
// is heard again, in step, as soon as it is unmuted. Copying gives a new, stopped source with the
// same mute and volume settings. A default-constructed source, a source of a null device and a
// source whose device has closed accept every call and play nothing.
#include <memory>

namespace engine {

class AudioDevice;
class MixerSession;
class SoundClip;

class AudioSource {
public:
    AudioSource() = default;
    explicit AudioSource(const AudioDevice& device);
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource& other);
    AudioSource(AudioSource&& other) noexcept;
    AudioSource& operator=(AudioSource&& other) noexcept;
    ~AudioSource();

    // Plays `clip` from its start, replacing whatever this source was playing; `loop` repeats it
    // until Stop. An empty clip, or one made for another device, just stops the source.
    void Play(const SoundClip& clip, bool loop = false);
    void Stop();
    // True while a clip is running on this source, muted or not.
    bool IsPlaying() const;

    void SetMute(bool muted);
    bool IsMuted() const { return _muted; }
    // 0 (silent) to 1 (the clip as made); values outside are clamped.
    void SetVolume(float volume);
    float Volume() const { return _volume; }

private:
    void Bind(const std::shared_ptr<MixerSession>& session);
    void Release();
    void ApplyVolume() const;
    // The session while it is open and this source holds a channel on it.
    std::shared_ptr<MixerSession> LiveSession() const;

    std::weak_ptr<MixerSession> _session;
    int _channel = -1;
    float _volume = 1.0f;
    bool _muted = false;
};

}  // namespace engine
