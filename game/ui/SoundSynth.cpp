#include "game/ui/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace game {

using engine::PcmBuffer;
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// xorshift32: tiny, and unlike the standard distributions it gives the same numbers everywhere.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : _state(seed != 0 ? seed : 0x9E3779B9u) {}
    // Uniform in [-1, 1].
    float Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return static_cast<float>(_state) / 2147483648.0f - 1.0f;
    }
    // Uniform in [0, 1].
    float Unit() { return 0.5f * (Next() + 1.0f); }

private:
    std::uint32_t _state;
};

std::uint32_t Hash32(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

std::size_t Frames(double seconds, int sampleRate) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(seconds * sampleRate));
}

float MidiToHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

float SmoothStep(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// Coefficient of a one-pole low-pass with the given corner frequency.
float OnePoleCoefficient(float cornerHz, int sampleRate) {
    return 1.0f - std::exp(-kTwoPi * cornerHz / static_cast<float>(sampleRate));
}

// Adds a sample; in a loop whatever rings past the end is folded onto the start.
void Put(std::vector<float>& out, std::size_t index, float value, bool wrap) {
    if (index < out.size()) out[index] += value;
    else if (wrap && !out.empty()) out[index % out.size()] += value;
}

void Normalise(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0f) return;
    const float gain = peak / loudest;
    for (float& s : samples) s *= gain;
}

// Linear ramps so that one-shots start and stop on silence rather than with a click.
void FadeIn(std::vector<float>& samples, std::size_t frames) {
    frames = std::min(frames, samples.size());
    for (std::size_t i = 0; i < frames; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(frames);
}

void FadeOut(std::vector<float>& samples, std::size_t frames) {
    frames = std::min(frames, samples.size());
    const std::size_t first = samples.size() - frames;
    for (std::size_t i = 0; i < frames; ++i)
        samples[first + i] *= static_cast<float>(frames - 1 - i) / static_cast<float>(frames);
}

// Turns a render longer than `loopFrames` into a seamless loop of that length: the extra tail is
// cross-faded (equal power, for uncorrelated noise) into the start, so the last sample runs on
// into the first.
void FoldTail(std::vector<float>& samples, std::size_t loopFrames) {
    const std::size_t tail = samples.size() - loopFrames;
    for (std::size_t i = 0; i < tail; ++i) {
        const float w = (static_cast<float>(i) + 0.5f) / static_cast<float>(tail) * std::numbers::pi_v<float> * 0.5f;
        samples[i] = samples[i] * std::sin(w) + samples[loopFrames + i] * std::cos(w);
    }
    samples.resize(loopFrames);
}

struct Partial {
    float ratio;  // of the note's frequency
    float gain;
    float decay;  // seconds to fall to 1/e
};

// A struck note (coin, bell, clink, pluck): partials ringing down from a 1.5 ms attack. A positive
// `length` cuts it with a 5 ms release; otherwise it rings until inaudible.
void AddStruck(std::vector<float>& out, int sampleRate, double start, float frequency, float amplitude,
               std::span<const Partial> partials, double length, bool wrap) {
    float longest = 0.0f;
    for (const auto& p : partials) longest = std::max(longest, p.decay);
    const double ring = 7.0 * longest;
    const bool cut = length > 0.0 && length < ring;
    const std::size_t frames = Frames(cut ? length : ring, sampleRate);
    const std::size_t attack = std::max<std::size_t>(1, Frames(0.0015, sampleRate));
    const std::size_t release = std::max<std::size_t>(1, Frames(0.005, sampleRate));
    const std::size_t first = Frames(start, sampleRate);
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        float envelope = i < attack ? static_cast<float>(i) / static_cast<float>(attack) : 1.0f;
        if (cut && i + release > frames) envelope *= static_cast<float>(frames - i) / static_cast<float>(release);
        float value = 0.0f;
        for (const auto& p : partials)
            value += p.gain * std::exp(-t / p.decay) * std::sin(kTwoPi * frequency * p.ratio * t);
        Put(out, first + i, amplitude * envelope * value, wrap);
    }
}

// A held melodic note: harmonics over an attack, a decay to a sustain level, then a linear release.
void AddTone(std::vector<float>& out, int sampleRate, double start, double length, float frequency, float amplitude,
             std::span<const float> harmonicGains, bool wrap) {
    constexpr float attack = 0.012f;
    constexpr float decay = 0.10f;
    constexpr float sustain = 0.55f;
    constexpr float release = 0.08f;
    const std::size_t frames = Frames(length + release, sampleRate);
    const std::size_t first = Frames(start, sampleRate);
    const auto held = static_cast<float>(length);
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        float envelope = t < attack ? t / attack : sustain + (1.0f - sustain) * std::exp(-(t - attack) / decay);
        if (t > held) envelope *= std::max(0.0f, 1.0f - (t - held) / release);
        float value = 0.0f;
        for (std::size_t k = 0; k < harmonicGains.size(); ++k)
            value += harmonicGains[k] * std::sin(kTwoPi * frequency * static_cast<float>(k + 1) * t);
        Put(out, first + i, amplitude * envelope * value, wrap);
    }
}

// A shaker tick: a short burst of high-passed noise.
void AddShaker(std::vector<float>& out, int sampleRate, double start, float amplitude, Noise& noise, bool wrap) {
    const std::size_t frames = Frames(0.06, sampleRate);
    const std::size_t first = Frames(start, sampleRate);
    float previous = 0.0f;
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        const float envelope = std::min(1.0f, t / 0.002f) * std::exp(-t / 0.018f);
        const float x = noise.Next();
        Put(out, first + i, amplitude * envelope * 0.5f * (x - previous), wrap);
        previous = x;
    }
}

// One footstep: a heel and a softer toe, each a low pitch-dropping thump with a muffled scuff.
void AddFootstep(std::vector<float>& out, int sampleRate, double start, float amplitude, Noise& noise) {
    constexpr std::array<std::pair<double, float>, 2> hits{{{0.0, 1.0f}, {0.055, 0.45f}}};
    const float scuffCoefficient = OnePoleCoefficient(900.0f, sampleRate);
    const std::size_t frames = Frames(0.25, sampleRate);
    for (const auto& [offset, hitGain] : hits) {
        const std::size_t first = Frames(start + offset, sampleRate);
        float phase = 0.0f;
        float low1 = 0.0f;
        float low2 = 0.0f;
        for (std::size_t i = 0; i < frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
            const float pitch = 55.0f + 50.0f * std::exp(-t / 0.02f);
            phase = std::fmod(phase + kTwoPi * pitch / static_cast<float>(sampleRate), kTwoPi);
            const float thump = std::sin(phase) * (1.0f - std::exp(-t / 0.002f)) * std::exp(-t / 0.035f);
            low1 += scuffCoefficient * (noise.Next() - low1);
            low2 += scuffCoefficient * (low1 - low2);
            const float scuff = 3.0f * low2 * std::min(1.0f, t / 0.003f) * std::exp(-t / 0.022f);
            Put(out, first + i, amplitude * hitGain * (thump + 0.6f * scuff), true);
        }
    }
}

// The closed-mouth resonances of a hummed "m": a strong low formant and two weak upper ones.
float HumFormants(float frequency) {
    auto peak = [frequency](float centre, float width, float gain) {
        const float x = (frequency - centre) / width;
        return gain / (1.0f + x * x);
    };
    return peak(260.0f, 90.0f, 1.0f) + peak(1150.0f, 160.0f, 0.3f) + peak(2400.0f, 220.0f, 0.15f) + 0.04f;
}

}  // namespace

SoundSynth::SoundSynth(std::uint32_t seed, int sampleRate)
    : _seed(seed), _sampleRate(sampleRate > 0 ? sampleRate : kDefaultSampleRate) {}

std::uint32_t SoundSynth::StreamSeed(std::uint32_t salt) const { return Hash32(_seed ^ Hash32(salt * 0x9E3779B9u)); }

PcmBuffer SoundSynth::Click() const {
    const int sr = _sampleRate;
    Noise noise(StreamSeed(1));
    std::vector<float> out(Frames(0.05, sr));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sr);
        const float tone = 0.8f * std::sin(kTwoPi * 1500.0f * t) * std::exp(-t / 0.008f) +
                           0.3f * std::sin(kTwoPi * 3150.0f * t) * std::exp(-t / 0.004f);
        const float tick = 0.35f * noise.Next() * std::exp(-t / 0.0015f);
        out[i] = tone + tick;
    }
    FadeIn(out, Frames(0.001, sr));
    FadeOut(out, Frames(0.008, sr));
    Normalise(out, 0.35f);
    return {std::move(out), sr};
}

PcmBuffer SoundSynth::Revenue() const {
    const int sr = _sampleRate;
    Noise noise(StreamSeed(2));
    std::vector<float> out(Frames(0.6, sr));
    // "ka": a short B5, cut where the "ching" comes in.
    constexpr std::array<Partial, 3> ka{{{1.0f, 1.0f, 0.05f}, {2.0f, 0.4f, 0.03f}, {3.0f, 0.2f, 0.02f}}};
    AddStruck(out, sr, 0.0, MidiToHz(83), 0.7f, ka, 0.075, false);
    // "ching": E6, a fourth up, ringing with a slightly inharmonic metallic top.
    constexpr std::array<Partial, 4> ching{
        {{1.0f, 1.0f, 0.18f}, {2.0f, 0.35f, 0.1f}, {3.0f, 0.15f, 0.06f}, {4.16f, 0.1f, 0.04f}}};
    AddStruck(out, sr, 0.075, MidiToHz(88), 1.0f, ching, 0.0, false);
    // A brief shimmer of noise on the "ch".
    const std::size_t first = Frames(0.075, sr);
    float previous = 0.0f;
    for (std::size_t i = 0; i < Frames(0.05, sr); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sr);
        const float x = noise.Next();
        Put(out, first + i, 0.2f * std::min(1.0f, t / 0.001f) * std::exp(-t / 0.012f) * (x - previous), false);
        previous = x;
    }
    FadeOut(out, Frames(0.1, sr));
    Normalise(out, 0.4f);
    return {std::move(out), sr};
}

PcmBuffer SoundSynth::Voice() const {
    const int sr = _sampleRate;
    Noise noise(StreamSeed(3));
    std::vector<float> out(Frames(0.55, sr));
    struct Syllable {
        double start;
        float length;
        float pitchFrom;
        float pitchTo;
        float breath;  // the "h" of "hm"
    };
    // "mm" falls a little, "hm" rises: the cartoon shape of an agreeable murmur.
    constexpr std::array<Syllable, 2> syllables{
        {{0.0, 0.21f, 250.0f, 225.0f, 0.0f}, {0.28, 0.26f, 215.0f, 300.0f, 0.35f}}};
    const float breathCoefficient = OnePoleCoefficient(1800.0f, sr);
    for (const auto& syllable : syllables) {
        const std::size_t first = Frames(syllable.start, sr);
        const std::size_t frames = Frames(syllable.length, sr);
        const float attack = syllable.breath > 0.0f ? 0.05f : 0.03f;
        float phase = 0.0f;
        float breath = 0.0f;
        for (std::size_t i = 0; i < frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(sr);
            const float u = t / syllable.length;
            const float pitch = (syllable.pitchFrom + (syllable.pitchTo - syllable.pitchFrom) * SmoothStep(u)) *
                                (1.0f + 0.012f * std::sin(kTwoPi * 5.5f * t));
            phase = std::fmod(phase + kTwoPi * pitch / static_cast<float>(sr), kTwoPi);
            const float envelope = SmoothStep(t / attack) * SmoothStep((syllable.length - t) / 0.07f) *
                                   (0.85f + 0.15f * std::sin(std::numbers::pi_v<float> * u));
            // Additive voicing: harmonics of the pitch, weighted by the hum's resonances, below 3.8 kHz.
            float voiced = 0.0f;
            for (int k = 1; k < 32 && pitch * static_cast<float>(k) < 3800.0f; ++k)
                voiced += HumFormants(pitch * static_cast<float>(k)) / std::sqrt(static_cast<float>(k)) *
                          std::sin(static_cast<float>(k) * phase);
            float value = envelope * voiced;
            if (syllable.breath > 0.0f) {
                breath += breathCoefficient * (noise.Next() - breath);
                value += syllable.breath * 4.0f * breath * std::min(1.0f, t / 0.01f) * std::exp(-t / 0.035f);
            }
            Put(out, first + i, value, false);
        }
    }
    FadeOut(out, Frames(0.005, sr));
    // Voiced sound is dense (little headroom between peak and average): kept lower than the chimes.
    Normalise(out, 0.22f);
    return {std::move(out), sr};
}

PcmBuffer SoundSynth::Walking() const {
    const int sr = _sampleRate;
    Noise noise(StreamSeed(4));
    std::vector<float> out(Frames(kWalkingLoopSeconds, sr));
    // Left and right: the second a touch lighter, so the loop does not sound mechanical.
    AddFootstep(out, sr, 0.0, 1.0f, noise);
    AddFootstep(out, sr, kWalkingLoopSeconds / 2.0, 0.82f, noise);
    Normalise(out, 0.25f);
    return {std::move(out), sr};
}

PcmBuffer SoundSynth::Working() const {
    const int sr = _sampleRate;
    Noise noise(StreamSeed(5));
    const std::size_t loopFrames = Frames(kWorkingLoopSeconds, sr);
    std::vector<float> out(loopFrames + Frames(0.08, sr));
    // Sizzle: high-passed noise whose level breathes slowly (periods dividing the loop, so it
    // wraps), with random crackles of fat.
    const float highPass = OnePoleCoefficient(2500.0f, sr);
    const float popDecay = std::exp(-1.0f / (0.0025f * static_cast<float>(sr)));
    const float popChance = 35.0f / static_cast<float>(sr);
    float low = 0.0f;
    float pop = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sr);
        const float x = noise.Next();
        low += highPass * (x - low);
        if (noise.Unit() < popChance) pop = std::max(pop, 0.4f + 0.6f * noise.Unit());
        pop *= popDecay;
        const float level =
            0.3f * (1.0f + 0.15f * std::sin(kTwoPi * 0.5f * t + 1.0f) + 0.1f * std::sin(kTwoPi * 1.5f * t)) +
            0.8f * pop;
        out[i] = level * (x - low);
    }
    FoldTail(out, loopFrames);
    // Clinks of a utensil on a pan: one, then a double knock.
    constexpr std::array<Partial, 4> clink{
        {{1.0f, 1.0f, 0.08f}, {1.52f, 0.55f, 0.06f}, {2.41f, 0.3f, 0.045f}, {3.7f, 0.15f, 0.03f}}};
    AddStruck(out, sr, 0.35, 2093.0f, 0.55f, clink, 0.0, true);
    AddStruck(out, sr, 1.30, 1760.0f, 0.5f, clink, 0.0, true);
    AddStruck(out, sr, 1.42, 1760.0f * 1.03f, 0.3f, clink, 0.0, true);
    Normalise(out, 0.2f);
    return {std::move(out), sr};
}

PcmBuffer SoundSynth::Tip() const {
    const int sr = _sampleRate;
    std::vector<float> out(Frames(0.4, sr));
    // An E major arpeggio going up, topped by a quiet high E.
    constexpr std::array<Partial, 3> sparkle{{{1.0f, 1.0f, 0.07f}, {2.0f, 0.3f, 0.04f}, {3.0f, 0.1f, 0.025f}}};
    constexpr std::array<Partial, 2> top{{{1.0f, 1.0f, 0.12f}, {2.0f, 0.3f, 0.06f}}};
    AddStruck(out, sr, 0.0, MidiToHz(88), 0.8f, sparkle, 0.0, false);
    AddStruck(out, sr, 0.055, MidiToHz(92), 0.85f, sparkle, 0.0, false);
    AddStruck(out, sr, 0.11, MidiToHz(95), 0.9f, sparkle, 0.0, false);
    AddStruck(out, sr, 0.165, MidiToHz(100), 0.45f, top, 0.0, false);
    FadeOut(out, Frames(0.06, sr));
    Normalise(out, 0.3f);
    return {std::move(out), sr};
}

PcmBuffer SoundSynth::Music() const {
    const int sr = _sampleRate;
    Noise noise(StreamSeed(6));
    const double beat = 60.0 / kMusicBeatsPerMinute;
    const double eighth = beat / 2.0;
    std::vector<float> out(Frames(beat * kMusicBeatsPerBar * kMusicBars, sr));

    // Melody in eighths over I - vi - IV - V; the last bar climbs back to the opening note.
    struct Note {
        int midi;
        int eighths;
    };
    constexpr std::array<Note, 25> melody{{
        {76, 1}, {79, 1}, {84, 2}, {83, 1}, {84, 1}, {79, 2},           // C
        {81, 1}, {84, 1}, {88, 2}, {86, 1}, {84, 1}, {81, 2},           // Am
        {77, 1}, {81, 1}, {84, 2}, {81, 1}, {77, 1}, {81, 1}, {84, 1},  // F
        {86, 2}, {83, 1}, {79, 1}, {81, 1}, {83, 1}, {86, 2},           // G
    }};
    constexpr std::array<float, 3> flute{1.0f, 0.2f, 0.08f};
    double at = 0.0;
    for (const auto& note : melody) {
        const double length = note.eighths * eighth;
        AddTone(out, sr, at, length - 0.03, MidiToHz(note.midi), 0.45f, flute, true);
        at += length;
    }

    struct Bar {
        std::array<int, 4> bass;   // one note a beat: root, fifth, root, fifth
        std::array<int, 3> chord;  // played on the off-beats
    };
    constexpr std::array<Bar, kMusicBars> bars{{
        {{48, 43, 48, 43}, {60, 64, 67}},  // C
        {{45, 40, 45, 40}, {57, 60, 64}},  // Am
        {{41, 48, 41, 48}, {57, 60, 65}},  // F
        {{43, 50, 43, 50}, {55, 59, 62}},  // G
    }};
    constexpr std::array<Partial, 3> bassPluck{{{1.0f, 1.0f, 0.35f}, {2.0f, 0.5f, 0.2f}, {3.0f, 0.2f, 0.12f}}};
    constexpr std::array<Partial, 2> keys{{{1.0f, 1.0f, 0.12f}, {2.0f, 0.3f, 0.06f}}};
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const double barStart = static_cast<double>(b) * kMusicBeatsPerBar * beat;
        for (int i = 0; i < kMusicBeatsPerBar; ++i) {
            const double onBeat = barStart + i * beat;
            AddStruck(out, sr, onBeat, MidiToHz(bars[b].bass[static_cast<std::size_t>(i)]), 0.5f, bassPluck, beat * 0.9,
                      true);
            for (int midi : bars[b].chord)
                AddStruck(out, sr, onBeat + eighth, MidiToHz(midi), 0.12f, keys, eighth * 0.8, true);
            AddShaker(out, sr, onBeat, 0.05f, noise, true);
            AddShaker(out, sr, onBeat + eighth, 0.09f, noise, true);
        }
    }
    Normalise(out, 0.3f);
    return {std::move(out), sr};
}

}  // namespace game
