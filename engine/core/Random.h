#pragma once
// Random sources. The engine's shared uniform source serves game code that the design
// draws from "the engine's random"; separate generators serve everything else. Both are
// seedable so that tests and the headless simulator are repeatable.
#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0x5eed) : _gen(seed) {}
    void Seed(std::uint64_t seed) { _gen.seed(seed); }
    // Uniform float in [min, max] (inclusive, as engines' Range for floats).
    float Range(float min, float max) {
        return min + (max - min) * std::uniform_real_distribution<float>(0.0f, 1.0f)(_gen);
    }
    // Uniform int in [min, max) (exclusive upper bound, as engines' Range for ints).
    int Range(int min, int max) {
        if (max <= min) return min;
        return std::uniform_int_distribution<int>(min, max - 1)(_gen);
    }
    // Uniform in [0, 1).
    double NextDouble() { return std::uniform_real_distribution<double>(0.0, 1.0)(_gen); }
    float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(_gen); }
    std::mt19937_64& Generator() { return _gen; }

private:
    std::mt19937_64 _gen;
};

}  // namespace engine
