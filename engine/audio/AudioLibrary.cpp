#include "engine/audio/AudioLibrary.h"

#include <future>
#include <stdexcept>
#include <utility>

#include "engine/audio/AudioDevice.h"

namespace engine {

AudioLibrary::AudioLibrary(const AudioDevice& device, const std::vector<ClipRecipe>& recipes) {
    const int sampleRate = device.IsOpen() ? device.Frequency() : kDefaultSampleRate;
    // The sounds are made side by side on other cores (the longest one is most of the start of a
    // windowed run); the clips are then loaded into the mixer here, in order.
    std::vector<std::future<PcmBuffer>> made;
    made.reserve(recipes.size());
    for (const ClipRecipe& recipe : recipes) made.push_back(std::async(std::launch::async, recipe.make, sampleRate));
    for (std::size_t i = 0; i < made.size(); ++i)
        _clips.emplace(recipes[i].name, Entry{SoundClip::FromPcm(device, made[i].get()), recipes[i].loop});
}

const SoundClip* AudioLibrary::Find(std::string_view name) const {
    const auto it = _clips.find(name);
    return it == _clips.end() ? nullptr : &it->second.clip;
}

const SoundClip& AudioLibrary::Get(std::string_view name) const {
    if (const SoundClip* clip = Find(name)) return *clip;
    throw std::out_of_range("unknown sound clip \"" + std::string(name) + "\"");
}

bool AudioLibrary::IsLoop(std::string_view name) const {
    const auto it = _clips.find(name);
    return it != _clips.end() && it->second.loop;
}

std::vector<std::string> AudioLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : _clips) names.push_back(name);
    return names;
}

}  // namespace engine
