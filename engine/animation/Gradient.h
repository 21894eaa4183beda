#pragma once
// Colours over a 0..1 range, for bars that change colour as they fill. Colour keys give red,
// green and blue, alpha keys give alpha; each is blended between its neighbouring keys and
// holds at its ends. In fixed mode there is no blending: between two keys the later key's
// value shows. A gradient without colour keys is white, without alpha keys opaque.
//
// Scene form ("mode" may be left out: "blend"; colours as elsewhere, [r, g, b] or "#RRGGBB"):
//   "_gradient": { "colorKeys": [[0, "#E04A3A"], [0.5, "#F2C14E"], [1, "#5DBB63"]],
//                  "alphaKeys": [[0, 1], [1, 1]], "mode": "blend" }
#include <nlohmann/json_fwd.hpp>

#include <string_view>
#include <vector>

#include "engine/graphics/Color.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

struct GradientColorKey {
    float time = 0.0f;
    Color color;
    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
    float time = 0.0f;
    float alpha = 1.0f;
    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

class Gradient {
public:
    enum class Mode { blend, fixed };

    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys, Mode mode = Mode::blend);

    const std::vector<GradientColorKey>& colorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return _alphaKeys; }
    Mode mode() const { return _mode; }

    // The colour at `time`; the alpha of the colour keys is not used.
    Color Evaluate(float time) const;

    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
    Mode _mode = Mode::blend;
};

template <>
struct FieldTraits<Gradient> {
    static constexpr bool kCustom = true;
    static void Read(FieldVisitor& v, std::string_view name, const nlohmann::json& j, Gradient& gradient);
    static void Write(FieldVisitor& v, const Gradient& gradient, nlohmann::json& out);
};

}  // namespace engine
