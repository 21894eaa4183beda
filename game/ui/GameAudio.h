#pragma once
// The game's sounds, handed to the engine's audio at start:
//   one-shots: "click" (station opened or upgraded), "revenue" (money in), "voice" (a customer),
//              "tip" (a tip collected)
//   loops:     "walking" (a moving character), "working" (a busy station), "music"
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/AudioLibrary.h"
#include "game/ui/SoundSynth.h"

namespace game {

class GameAudio {
public:
    static constexpr std::array<std::string_view, 7> kClipNames{"click",   "revenue", "voice", "walking",
                                                                "working", "tip",     "music"};

    // How each clip is made, by SoundSynth with this seed.
    static std::vector<engine::ClipRecipe> Clips(std::uint32_t seed = SoundSynth::kDefaultSeed);
};

}  // namespace game
