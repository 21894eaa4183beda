#include "game/ui/GameAudio.h"

namespace game {

std::vector<engine::ClipRecipe> GameAudio::Clips(std::uint32_t seed) {
    using Make = engine::PcmBuffer (SoundSynth::*)() const;
    struct Sound {
        const char* name;
        Make make;
        bool loop;
    };
    const Sound sounds[] = {
        {"click", &SoundSynth::Click, false},    {"revenue", &SoundSynth::Revenue, false},
        {"voice", &SoundSynth::Voice, false},    {"walking", &SoundSynth::Walking, true},
        {"working", &SoundSynth::Working, true}, {"tip", &SoundSynth::Tip, false},
        {"music", &SoundSynth::Music, true},
    };
    std::vector<engine::ClipRecipe> clips;
    // Every sound draws its own noise stream from the seed, so each is made by a synth of its own.
    for (const Sound& s : sounds)
        clips.push_back(
            {s.name, [seed, make = s.make](int sampleRate) { return (SoundSynth(seed, sampleRate).*make)(); }, s.loop});
    return clips;
}

}  // namespace game
