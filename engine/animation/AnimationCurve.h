#pragma once
// A value over time given by keys, for the scale, fade and press animations of the interface.
// Between two keys the value follows a cubic Hermite segment shaped by the first key's out
// tangent and the second key's in tangent (slopes in value per second); before the first key
// and after the last the value holds at that key's; one key gives a constant. A segment with
// an infinite tangent holds its first key's value (a step). The in and out weights are kept
// with the keys so that copies and flipped curves carry them, but they do not bend segments.
//
// Scene form (tangents and weights may be left out: tangents 0, weights 1/3):
//   "_curve": { "keys": [[0, 1], [0.1, 0.9, 0, 0], [0.2, 1, 0, 0, 0.3333, 0.3333]] }
// Keys are kept in time order, whatever order they are given in.
#include <nlohmann/json_fwd.hpp>

#include <string_view>
#include <vector>

#include "engine/scene/FieldVisitor.h"

namespace engine {

struct CurveKey {
    static constexpr float kDefaultWeight = 1.0f / 3.0f;

    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    float inWeight = kDefaultWeight;
    float outWeight = kDefaultWeight;

    friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> keys);

    // Authoring helpers. Both run from (t0, v0) to (t1, v1): straight, or easing in and out.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // From `from` up past `peak` and settling on `to` over `duration`: a pop for things that
    // appear or are pressed.
    static AnimationCurve Pop(float duration, float from = 0.0f, float peak = 1.2f, float to = 1.0f);

    const std::vector<CurveKey>& keys() const { return _keys; }
    std::size_t length() const { return _keys.size(); }
    bool empty() const { return _keys.empty(); }
    // Inserts the key in time order (after keys with the same time).
    void AddKey(const CurveKey& key);
    // The time of the last key (0 for an empty curve).
    float duration() const { return _keys.empty() ? 0.0f : _keys.back().time; }

    // The value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<CurveKey> _keys;
};

template <>
struct FieldTraits<AnimationCurve> {
    static constexpr bool kCustom = true;
    static void Read(FieldVisitor& v, std::string_view name, const nlohmann::json& j, AnimationCurve& curve);
    static void Write(FieldVisitor& v, const AnimationCurve& curve, nlohmann::json& out);
};

}  // namespace engine
