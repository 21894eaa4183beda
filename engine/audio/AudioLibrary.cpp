#include "engine/audio/AudioLibrary.h"

#include <stdexcept>

#include "engine/audio/AudioDevice.h"

namespace engine {

AudioLibrary::AudioLibrary(const AudioDevice& device, std::uint32_t seed) {
    const SoundSynth synth(seed, device.IsOpen() ? device.Frequency() : SoundSynth::kDefaultSampleRate);
    auto add = [&](std::string_view name, const PcmBuffer& pcm) {
        _clips.emplace(std::string(name), SoundClip::FromPcm(device, pcm));
    };
    add("click", synth.Click());
    add("revenue", synth.Revenue());
    add("voice", synth.Voice());
    add("walking", synth.Walking());
    add("working", synth.Working());
    add("tip", synth.Tip());
    add("music", synth.Music());
}

const SoundClip* AudioLibrary::Find(std::string_view name) const {
    const auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : &it->second;
}

const SoundClip& AudioLibrary::Get(std::string_view name) const {
    if (const SoundClip* clip = Find(name)) return *clip;
    throw std::out_of_range("unknown sound clip \"" + std::string(name) + "\"");
}

bool AudioLibrary::IsLoop(std::string_view name) { return name == "walking" || name == "working" || name == "music"; }

}  // namespace engine
