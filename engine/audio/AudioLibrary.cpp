#include "engine/audio/AudioLibrary.h"

#include <future>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

AudioLibrary::AudioLibrary(const AudioDevice& device, std::uint32_t seed) {
    const SoundSynth synth(seed, device.IsOpen() ? device.Frequency() : SoundSynth::kDefaultSampleRate);
    // Every sound has its own noise stream, so they are made side by side on other cores
    // (the music alone is most of the start of a windowed run); the clips are then loaded
    // into the mixer here, in order.
    using Make = PcmBuffer (SoundSynth::*)() const;
    const std::pair<std::string_view, Make> sounds[] = {
        {"click", &SoundSynth::Click},     {"revenue", &SoundSynth::Revenue}, {"voice", &SoundSynth::Voice},
        {"walking", &SoundSynth::Walking}, {"working", &SoundSynth::Working}, {"tip", &SoundSynth::Tip},
        {"music", &SoundSynth::Music},
    };
    std::vector<std::future<PcmBuffer>> made;
    for (const auto& [name, make] : sounds) made.push_back(std::async(std::launch::async, make, &synth));
    for (std::size_t i = 0; i < made.size(); ++i) _clips.emplace(std::string(sounds[i].first), SoundClip::FromPcm(device, made[i].get()));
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
