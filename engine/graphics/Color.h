#pragma once
// A colour with components 0..1, as scene data gives it: [r, g, b, a] or "#RRGGBB[AA]".
#include <nlohmann/json_fwd.hpp>

#include <string_view>

#include "engine/scene/FieldVisitor.h"

// The renderer's form; only drawing code, which includes SDL, converts to it.
struct SDL_Color;

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    SDL_Color ToSdl() const;
    static Color FromHex(std::string_view hex);  // throws std::invalid_argument
    friend bool operator==(const Color&, const Color&) = default;
};

template <>
struct FieldTraits<Color> {
    static constexpr bool kCustom = true;
    static void Read(FieldVisitor& v, std::string_view name, const nlohmann::json& j, Color& c);
    static void Write(FieldVisitor& v, const Color& c, nlohmann::json& out);
};

}  // namespace engine
