/*
 * Converts colours between scene data, floats and SDL's bytes. Scene input goes through one
 * reader, which takes a hex string or an array of numbers and reports other input against the
 * field's name. Writing gives four numbers, so a colour read as hex is saved as an array.
 */
#include "engine/graphics/Color.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "engine/scene/FieldVisitorJson.h"

namespace engine {

SDL_Color Color::ToSdl() const {
    // Clamping comes first, since converting an out-of-range float to Uint8 is undefined. Adding
    // 0.5 rounds to the nearest value: 0.5 gives 127.5 + 0.5 = 128.
    auto to8 = [](float f) { return static_cast<Uint8>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return SDL_Color{to8(r), to8(g), to8(b), to8(a)};
}

Color Color::FromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) throw std::invalid_argument("expected #RRGGBB or #RRGGBBAA");
    // Two digits from index i make one component: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about
    // 0.502. The size check above keeps hex[k] in range.
    auto byte = [&](std::size_t i) {
        int v = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const char c = hex[k];
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) throw std::invalid_argument("expected hexadecimal digits");
            v = v * 16 + d;
        }
        return static_cast<float>(v) / 255.0f;
    };
    return Color{byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 1.0f};
}

void FieldTraits<Color>::Read(FieldVisitor& v, std::string_view name, const nlohmann::json& j, Color& c) {
    try {
        if (j.is_string()) {
            c = Color::FromHex(j.get<std::string>());
            return;
        }
        if (j.is_array() && (j.size() == 3 || j.size() == 4) &&
            std::all_of(j.begin(), j.end(), [](auto& x) { return x.is_number(); })) {
            c = Color{v.As<float>(name, j[0]), v.As<float>(name, j[1]), v.As<float>(name, j[2]),
                      j.size() == 4 ? v.As<float>(name, j[3]) : 1.0f};
            return;
        }
    } catch (const std::invalid_argument& e) {
        v.Fail(name, e.what());
    }
    v.Fail(name, "expected a colour [r, g, b, a] or \"#RRGGBB\"");
}

void FieldTraits<Color>::Write(FieldVisitor&, const Color& c, nlohmann::json& out) { out = {c.r, c.g, c.b, c.a}; }

}  // namespace engine
