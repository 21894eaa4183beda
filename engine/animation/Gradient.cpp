/*
 * Evaluates a colour over time from two independent key lists, one for red, green and blue and one
 * for alpha. The constructor sorts both lists, which the binary search in Around relies on, and
 * Evaluate looks up each list separately before mixing the two keys found. Read collects keys from
 * JSON and passes them through that constructor, so they may come in any order; Write produces the
 * same form from the sorted keys.
 */
#include "engine/animation/Gradient.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/FieldVisitorJson.h"

namespace engine {
namespace {

// The keys around `time` and how far it lies from the first towards the second (0..1).
// Assumes at least one key, sorted by time.
template <class Key>
void Around(const std::vector<Key>& keys, float time, Gradient::Mode mode, const Key*& a, const Key*& b, float& f) {
    // With both pointers on one key and f at 0, Mix returns that key's value unchanged. This
    // covers times up to the first key.
    a = b = &keys.front();
    f = 0.0f;
    if (time <= keys.front().time) return;
    if (time >= keys.back().time) {
        a = b = &keys.back();
        return;
    }
    // The time now lies strictly between the first and last key, so the key found has one before
    // it.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    b = &*next;
    a = &*std::prev(next);
    if (mode == Gradient::Mode::fixed) {
        // A key's colour reaches back to the key before it: between two keys the later one shows.
        a = time == a->time ? a : b;
        // With fixed keys at 0, 0.5 and 1, time 0.2 shows the key at 0.5, exactly 0.5 still shows
        // it, and 0.6 shows the key at 1.
        b = a;
        return;
    }
    // The divisor is above zero because a's time is at most `time` and b's is later. Keys at 0.2
    // and 0.6 give 0.25 at time 0.3.
    f = (time - a->time) / (b->time - a->time);
}

float Mix(float x, float y, float f) { return x + (y - x) * f; }

template <class Key>
void SortByTime(std::vector<Key>& keys) {
    // Stable, so keys sharing a time keep their given order, which sets the direction of the jump
    // between them.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) { return x.time < y.time; });
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, Mode mode)
    : _colorKeys(std::move(colorKeys)), _alphaKeys(std::move(alphaKeys)), _mode(mode) {
    SortByTime(_colorKeys);
    SortByTime(_alphaKeys);
    // Alpha comes from the alpha keys alone.
    for (auto& k : _colorKeys) k.color.a = 1.0f;
}

Color Gradient::Evaluate(float time) const {
    // Whatever has no keys keeps this default: white without colour keys, opaque without alpha
    // keys.
    Color out{1.0f, 1.0f, 1.0f, 1.0f};
    if (!_colorKeys.empty()) {
        const GradientColorKey *a, *b;
        float f;
        // The lists may differ in length and key times, so each needs its own pair of keys and its
        // own fraction.
        Around(_colorKeys, time, _mode, a, b, f);
        out.r = Mix(a->color.r, b->color.r, f);
        out.g = Mix(a->color.g, b->color.g, f);
        out.b = Mix(a->color.b, b->color.b, f);
    }
    if (!_alphaKeys.empty()) {
        const GradientAlphaKey *a, *b;
        float f;
        Around(_alphaKeys, time, _mode, a, b, f);
        out.a = Mix(a->alpha, b->alpha, f);
    }
    return out;
}

void FieldTraits<Gradient>::Read(FieldVisitor& v, std::string_view name, const nlohmann::json& j, Gradient& gradient) {
    if (!j.is_object())
        v.Fail(name,
               "expected a gradient { \"colorKeys\": [[time, colour], ...], \"alphaKeys\": [[time, alpha], ...] }");
    // Fields may be left out: the mode is then blend, and a missing list stays empty.
    Gradient::Mode mode = Gradient::Mode::blend;
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& value = it.value();
        if (key == "mode") {
            if (value == "blend") mode = Gradient::Mode::blend;
            else if (value == "fixed") mode = Gradient::Mode::fixed;
            else v.Fail(name, "\"mode\" must be \"blend\" or \"fixed\"");
        } else if (key == "colorKeys" || key == "alphaKeys") {
            if (!value.is_array()) v.Fail(name, "\"" + key + "\" must be a list");
            for (std::size_t i = 0; i < value.size(); ++i) {
                const nlohmann::json& k = value[i];
                const std::string where = std::string(name) + "." + key + "[" + std::to_string(i) + "]";
                if (!k.is_array() || k.size() != 2 || !k[0].is_number())
                    v.Fail(where, key == "colorKeys" ? "expected [time, colour]" : "expected [time, alpha]");
                const float time = v.As<float>(where, k[0]);
                if (key == "colorKeys") {
                    GradientColorKey c{time, {}};
                    // An alpha read as part of the colour has no effect, as the constructor sets
                    // it to 1.
                    FieldTraits<Color>::Read(v, where, k[1], c.color);
                    colors.push_back(c);
                } else {
                    if (!k[1].is_number()) v.Fail(where, "expected [time, alpha]");
                    alphas.push_back({time, v.As<float>(where, k[1])});
                }
            }
        } else {
            v.Fail(name, "a gradient has no field '" + key + "'");
        }
    }
    // The target changes only here, once every field has been read.
    gradient = Gradient(std::move(colors), std::move(alphas), mode);
}

void FieldTraits<Gradient>::Write(FieldVisitor&, const Gradient& gradient, nlohmann::json& out) {
    nlohmann::json colors = nlohmann::json::array();
    // Colours are written without alpha, which is 1 in every stored colour key.
    for (const auto& k : gradient.colorKeys())
        colors.push_back({FieldVisitor::ShortestDouble(k.time),
                          {FieldVisitor::ShortestDouble(k.color.r), FieldVisitor::ShortestDouble(k.color.g),
                           FieldVisitor::ShortestDouble(k.color.b)}});
    nlohmann::json alphas = nlohmann::json::array();
    // A pair starting with a number becomes a JSON array, giving [time, alpha]; the pairs below
    // start with strings and so form an object.
    for (const auto& k : gradient.alphaKeys())
        alphas.push_back({FieldVisitor::ShortestDouble(k.time), FieldVisitor::ShortestDouble(k.alpha)});
    out = nlohmann::json{{"colorKeys", std::move(colors)},
                         {"alphaKeys", std::move(alphas)},
                         {"mode", gradient.mode() == Gradient::Mode::fixed ? "fixed" : "blend"}};
}

}  // namespace engine
