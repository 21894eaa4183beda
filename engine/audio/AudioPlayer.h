#pragma once
// A sound source placed in a scene: a named clip, looping or not, optionally started when the
// object becomes active, mutable. Without sound output it keeps its state and plays nothing.
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

namespace engine {

class FieldVisitor;

class AudioPlayer : public Component {
public:
    static void Fields(FieldVisitor& v, AudioPlayer& self);

    void Play();
    void Stop();
    bool isPlaying() const { return _playing; }
    bool mute() const { return _mute; }
    void setMute(bool mute);
    const std::string& clip() const { return _clip; }
    void setClip(std::string clip) { _clip = std::move(clip); }
    bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind();
    std::string _clip;
    bool _loop = false;
    bool _playOnAwake = false;
    bool _mute = false;
    float _volume = 1.0f;
    bool _playing = false;
    bool _bound = false;
    AudioSource _source;
};

}  // namespace engine
