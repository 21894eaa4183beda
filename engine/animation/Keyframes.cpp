#include "engine/animation/Keyframes.h"

#include <algorithm>

namespace engine {

std::optional<Keyframes::Value> Keyframes::Evaluate(float time) const {
    if (_keys.empty() || time < _keys.front().time) return std::nullopt;
    // The first key after `time`; the segment starts at the key before it.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    if (next == _keys.end()) return _keys.back().value;
    const Key& from = *std::prev(next);
    const Key& to = *next;
    const float span = to.time - from.time;
    const float eased = from.curve.Apply(span > 0.0f ? (time - from.time) / span : 1.0f);
    Value out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = from.value[i] + (to.value[i] - from.value[i]) * eased;
    return out;
}

}  // namespace engine
