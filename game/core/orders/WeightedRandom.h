#pragma once
// The weighted choices of the order flow: which item a customer orders (drawn by the items'
// weights) and whether a served customer tips (a chance).
//
// The weighted draw uses the source it is given (the engine's shared source in the game); the
// chance uses a generator of its own, seeded by the owner, so the two streams do not disturb
// each other and both repeat under a fixed seed.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "engine/core/Random.h"

namespace game {

class WeightedRandom {
public:
    template <class T>
    using GetWeight = std::function<float(const T&)>;

    explicit WeightedRandom(engine::RandomSource& drawSource, std::uint64_t chanceSeed = 0x7195);

    // One element, drawn with probability proportional to its weight; uniformly when all weights
    // are the same (also when they are all 0). Throws std::invalid_argument for an empty list.
    template <class T>
    T WeightedRandomFunc(const std::vector<T>& list, std::type_identity_t<GetWeight<T>> getWeight);

    // True with probability `weight`: never for 0 or less, always for 1 or more.
    bool WeightedRandomFunc(float weight);

    // The sum of the weights; `areSame` tells whether every weight equals the one before it. A
    // first weight is never compared, and a negative weight is no reference for the next one.
    template <class T>
    static float GetWeightsSum(const std::vector<T>& list, std::type_identity_t<GetWeight<T>> getWeight, bool& areSame);

    // The walk of the draw for a drawn value `r` in [0, sum]: the first element whose weight
    // covers what is left of `r`, or the first element when rounding leaves some over.
    template <class T>
    static T ElementAtDraw(const std::vector<T>& list, std::type_identity_t<GetWeight<T>> getWeight, float r);

private:
    engine::RandomSource* _drawSource;
    engine::RandomSource _chanceSource;
};

template <class T>
float WeightedRandom::GetWeightsSum(const std::vector<T>& list, std::type_identity_t<GetWeight<T>> getWeight,
                                    bool& areSame) {
    areSame = true;
    float previous = -1.0f;
    float sum = 0.0f;
    for (const T& element : list) {
        const float w = getWeight(element);
        if (previous >= 0.0f && previous != w) areSame = false;
        previous = w;
        sum += w;
    }
    return sum;
}

template <class T>
T WeightedRandom::ElementAtDraw(const std::vector<T>& list, std::type_identity_t<GetWeight<T>> getWeight, float r) {
    if (list.empty()) throw std::invalid_argument("WeightedRandom: cannot draw from an empty list");
    for (const T& element : list) {
        const float w = getWeight(element);
        if (r <= w) return element;
        r -= w;
    }
    return list.front();
}

template <class T>
T WeightedRandom::WeightedRandomFunc(const std::vector<T>& list, std::type_identity_t<GetWeight<T>> getWeight) {
    if (list.empty()) throw std::invalid_argument("WeightedRandom: cannot draw from an empty list");
    bool areSame = true;
    const float sum = GetWeightsSum(list, getWeight, areSame);
    if (areSame) return list[static_cast<std::size_t>(_drawSource->Range(0, static_cast<int>(list.size())))];
    return ElementAtDraw(list, getWeight, _drawSource->Range(0.0f, sum));
}

}  // namespace game
