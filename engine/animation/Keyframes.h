#pragma once
// The keys of one animated property: times in seconds, values of up to four components
// (rotation: 1, translation and scale: 2, colour: 4) and, per key, the curve towards the next.
// Before the first key a property is not animated (it keeps its setup value); after the last
// key it holds the last value.
#include <array>
#include <optional>
#include <vector>

#include "engine/animation/Curve.h"

namespace engine {

class Keyframes {
public:
    using Value = std::array<float, 4>;
    struct Key {
        float time = 0.0f;
        Value value{};
        Curve curve;  // from this key to the next
    };

    // Keys are added in time order; two keys may share a time (an instant jump).
    void Add(Key key) { _keys.push_back(key); }
    bool empty() const { return _keys.empty(); }
    const std::vector<Key>& keys() const { return _keys; }
    float lastTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

    // The value at `time`, or nothing before the first key.
    std::optional<Value> Evaluate(float time) const;

private:
    std::vector<Key> _keys;
};

}  // namespace engine
