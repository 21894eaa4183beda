#pragma once
// The clips of a run, made once when the library is built and then asked for by name. The game
// hands over how each clip is made; the library makes them side by side and keeps them.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/PcmBuffer.h"
#include "engine/audio/SoundClip.h"

namespace engine {

class AudioDevice;

// One clip: its name, how its samples are made at a sample rate, and whether it is played looping.
struct ClipRecipe {
    std::string name;
    std::function<PcmBuffer(int sampleRate)> make;
    bool loop = false;
};

class AudioLibrary {
public:
    // The sample rate clips are made at when there is no output to follow.
    static constexpr int kDefaultSampleRate = 44100;

    // Makes every clip for `device` (at its frequency). On a null device the clips are empty
    // but keep their durations. Each recipe is made on a core of its own, so a recipe must not
    // share state with another; a name given twice keeps the first.
    AudioLibrary(const AudioDevice& device, const std::vector<ClipRecipe>& recipes);

    // The clip with this name, or null.
    const SoundClip* Find(std::string_view name) const;
    // The clip with this name; throws std::out_of_range naming it when there is none.
    const SoundClip& Get(std::string_view name) const;
    // Whether the clip is made to be played looping (false for an unknown name).
    bool IsLoop(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    struct Entry {
        SoundClip clip;
        bool loop = false;
    };
    std::map<std::string, Entry, std::less<>> _clips;
};

}  // namespace engine
