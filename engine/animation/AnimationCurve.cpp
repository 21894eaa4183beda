/*
 * Stores keys sorted by time and evaluates the cubic segment around a requested time. The helpers
 * only differ in the tangents they put on their keys. The constructor sorts and AddKey inserts in
 * place, because Evaluate finds its segment by binary search and so depends on that order. Reading
 * from JSON goes through the same constructor, so scene data may list keys in any order, and
 * writing emits a form that Read accepts.
 */
#include "engine/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/FieldVisitorJson.h"

namespace engine {

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {
    // The sort must be stable: for keys sharing a time, their given order decides which value ends
    // the segment before the jump and which starts the one after.
    std::stable_sort(_keys.begin(), _keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With both tangents equal to the straight slope the cubic becomes a line: (0, 0) to (2, 1)
    // gives 0.5. Equal times would divide by zero, so they get slope 0.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({CurveKey{t0, v0, slope, slope}, CurveKey{t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({CurveKey{t0, v0, 0.0f, 0.0f}, CurveKey{t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Pop(float duration, float from, float peak, float to) {
    // The peak comes at 60% of the duration. For duration 0.5, from 0 and peak 1.2, the rise lasts
    // 0.3 and the starting slope is 2 * 1.2 / 0.3 = 8.
    const float rise = 0.6f * duration;
    // Twice the straight slope: a quick start that still arrives flat at the peak, no higher.
    const float start = rise > 0.0f ? 2.0f * (peak - from) / rise : 0.0f;
    return AnimationCurve(
        {CurveKey{0.0f, from, start, start}, CurveKey{rise, peak, 0.0f, 0.0f}, CurveKey{duration, to, 0.0f, 0.0f}});
}

void AnimationCurve::AddKey(const CurveKey& key) {
    const auto at =
        std::upper_bound(_keys.begin(), _keys.end(), key.time, [](float t, const CurveKey& k) { return t < k.time; });
    _keys.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    // These two returns leave times strictly between the first and last key, so the search below
    // finds a key that has another before it.
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // The segment whose end is the first key after `time`; keys sharing a time make a jump.
    const auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& a = *std::prev(next);
    const CurveKey& b = *next;
    // An infinite tangent would turn the sum below into infinity or NaN.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    // Greater than zero, since a.time <= time < b.time.
    const float span = b.time - a.time;
    const float u = (time - a.time) / span;
    const float u2 = u * u, u3 = u2 * u;
    const float h00 = 2.0f * u3 - 3.0f * u2 + 1.0f;
    const float h10 = u3 - 2.0f * u2 + u;
    const float h01 = -2.0f * u3 + 3.0f * u2;
    const float h11 = u3 - u2;
    // Tangents are slopes per second, so span scales them to the 0..1 segment. Flat keys (0, 0)
    // and (2, 1) at time 0.5 give u = 0.25 and the value 0.15625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

void FieldTraits<AnimationCurve>::Read(FieldVisitor& v, std::string_view name, const nlohmann::json& j,
                                       AnimationCurve& curve) {
    if (!j.is_object()) v.Fail(name, "expected a curve { \"keys\": [[time, value, inTangent, outTangent], ...] }");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "keys") v.Fail(name, "a curve has no field '" + it.key() + "'");
    const auto keys = j.find("keys");
    if (keys == j.end() || !keys->is_array()) v.Fail(name, "a curve needs a list \"keys\"");
    std::vector<CurveKey> out;
    out.reserve(keys->size());
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const nlohmann::json& k = (*keys)[i];
        const bool numbers =
            k.is_array() && std::all_of(k.begin(), k.end(), [](const nlohmann::json& x) { return x.is_number(); });
        if (!numbers || (k.size() != 2 && k.size() != 4 && k.size() != 6))
            v.Fail(name, "key " + std::to_string(i) +
                             ": expected [time, value], [time, value, inTangent, outTangent] or those and "
                             "[..., inWeight, outWeight]");
        const std::string where = std::string(name) + ".keys[" + std::to_string(i) + "]";
        CurveKey key{v.As<float>(where, k[0]), v.As<float>(where, k[1])};
        // An infinite tangent is a step: it is read as it comes, as the weights are.
        if (k.size() >= 4) {
            key.inTangent = k[2].get<float>();
            key.outTangent = k[3].get<float>();
        }
        if (k.size() == 6) {
            key.inWeight = k[4].get<float>();
            key.outWeight = k[5].get<float>();
        }
        out.push_back(key);
    }
    // The target is assigned only after the whole list has been read.
    curve = AnimationCurve(std::move(out));
}

void FieldTraits<AnimationCurve>::Write(FieldVisitor&, const AnimationCurve& curve, nlohmann::json& out) {
    nlohmann::json keys = nlohmann::json::array();
    for (const CurveKey& k : curve.keys()) {
        nlohmann::json key = {FieldVisitor::ShortestDouble(k.time), FieldVisitor::ShortestDouble(k.value),
                              FieldVisitor::ShortestDouble(k.inTangent), FieldVisitor::ShortestDouble(k.outTangent)};
        // Weights are left out when both are the default, which Read fills in again. If one
        // differs both are written, as Read takes keys of two, four or six numbers.
        if (k.inWeight != CurveKey::kDefaultWeight || k.outWeight != CurveKey::kDefaultWeight) {
            key.push_back(FieldVisitor::ShortestDouble(k.inWeight));
            key.push_back(FieldVisitor::ShortestDouble(k.outWeight));
        }
        keys.push_back(std::move(key));
    }
    out = nlohmann::json{{"keys", std::move(keys)}};
}

}  // namespace engine
