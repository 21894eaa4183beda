#pragma once
// Every sound of the game, made once when the library is built and then asked for by name.
//
//   one-shots: "click" (station opened or upgraded), "revenue" (money in), "voice" (a customer),
//              "tip" (a tip collected)
//   loops:     "walking" (a moving character), "working" (a busy station), "music"
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSynth.h"

namespace engine {

class AudioDevice;

class AudioLibrary {
public:
    static constexpr std::array<std::string_view, 7> kClipNames{"click",   "revenue", "voice", "walking",
                                                                "working", "tip",     "music"};

    // Synthesises every clip for `device` (at its frequency). On a null device the clips are
    // empty but keep their durations.
    explicit AudioLibrary(const AudioDevice& device, std::uint32_t seed = SoundSynth::kDefaultSeed);

    // The clip with this name, or null.
    const SoundClip* Find(std::string_view name) const;
    // The clip with this name; throws std::out_of_range naming it when there is none.
    const SoundClip& Get(std::string_view name) const;
    // Whether the clip is made to be played looping.
    static bool IsLoop(std::string_view name);

private:
    std::map<std::string, SoundClip, std::less<>> _clips;
};

}  // namespace engine
