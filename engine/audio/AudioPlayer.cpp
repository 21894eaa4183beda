/*
 * Connects a scene component to the audio engine: it looks its clip up by name in the library and
 * plays it through one source. OnEnable and Play both go through Bind, so the source is set up on
 * first use and kept across disabling. The playing flag records a request, and only Stop or
 * OnDisable clears it.
 */
#include "engine/audio/AudioPlayer.h"

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

REGISTER_COMPONENT(AudioPlayer, Component);

void AudioPlayer::Fields(FieldVisitor& v, AudioPlayer& self) {
    v("_clip", self._clip);
    v("_loop", self._loop);
    v("_playOnAwake", self._playOnAwake);
    v("_mute", self._mute);
    v("_volume", self._volume);
    v.method("Play", &AudioPlayer::Play);
    v.method("Stop", &AudioPlayer::Stop);
}

void AudioPlayer::Bind() {
    if (_bound) return;
    _bound = true;
    if (const Audio* audio = engine().audio()) _source = AudioSource(audio->device());
    // Binding may have replaced the source with one at default settings, so the saved ones go on
    // afterwards.
    _source.SetMute(_mute);
    _source.SetVolume(_volume);
}

void AudioPlayer::Play() {
    Bind();
    _playing = true;
    const Audio* audio = engine().audio();
    if (!audio) return;
    if (const SoundClip* clip = audio->library().Find(_clip)) _source.Play(*clip, _loop);
    else Log::Warning("No sound clip named \"" + _clip + "\" on '" + gameObject().name() + "'");
}

void AudioPlayer::Stop() {
    _playing = false;
    _source.Stop();
}

void AudioPlayer::setMute(bool mute) {
    _mute = mute;
    _source.SetMute(mute);
}

void AudioPlayer::OnEnable() {
    Bind();
    if (_playOnAwake) Play();
}

void AudioPlayer::OnDisable() {
    if (_playing) {
        _source.Stop();
        _playing = false;
    }
}

}  // namespace engine
