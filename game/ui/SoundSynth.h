#pragma once
// The game's own sounds, made from code: short, quiet and soft-edged, so that they sit under the
// music and never clip when several play at once. Noise is drawn from a seeded generator of our
// own, so a seed always gives the same samples on every machine; each sound has its own stream,
// so the order in which they are made does not matter.
//
// One-shots (click, revenue, voice, tip) start and end on silence. Loops (walking, working, music)
// are built to wrap seamlessly: what rings past the end is folded onto the start.
#include <cstdint>

#include "engine/audio/PcmBuffer.h"

namespace game {

class SoundSynth {
public:
    static constexpr std::uint32_t kDefaultSeed = 0xB15780u;
    static constexpr int kDefaultSampleRate = 44100;

    // Music grid: a four-bar loop in 4/4 at 100 beats per minute (9.6 s).
    static constexpr double kMusicBeatsPerMinute = 100.0;
    static constexpr int kMusicBars = 4;
    static constexpr int kMusicBeatsPerBar = 4;
    // Loop lengths of the object sounds: two footsteps per second; a kitchen cycle of two seconds.
    static constexpr double kWalkingLoopSeconds = 1.0;
    static constexpr double kWorkingLoopSeconds = 2.0;

    explicit SoundSynth(std::uint32_t seed = kDefaultSeed, int sampleRate = kDefaultSampleRate);

    int SampleRate() const { return _sampleRate; }

    // A short, soft tap for buttons (50 ms).
    engine::PcmBuffer Click() const;
    // A coin "ka-ching": a short note and a ringing fourth above it (0.6 s).
    engine::PcmBuffer Revenue() const;
    // A cartoon "mm-hm": two hummed syllables, the second rising (0.55 s).
    engine::PcmBuffer Voice() const;
    // Soft footsteps, left and right (loop).
    engine::PcmBuffer Walking() const;
    // Kitchen sizzle with the odd clink of a utensil (loop).
    engine::PcmBuffer Working() const;
    // A bright rising sparkle for a collected tip (0.4 s).
    engine::PcmBuffer Tip() const;
    // Background music: melody, bass, off-beat chords and a light shaker in C major (loop).
    engine::PcmBuffer Music() const;

private:
    std::uint32_t StreamSeed(std::uint32_t salt) const;

    std::uint32_t _seed;
    int _sampleRate;
};

}  // namespace game
