#pragma once
// A colour with components 0..1, used to tint slots and attachments. Skeleton files write it
// as "#RRGGBB" or "#RRGGBBAA"; tints multiply component by component.
#include <string_view>

namespace engine {

struct Rgba {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    // Throws std::invalid_argument for anything but "#RRGGBB" or "#RRGGBBAA" (the '#' optional).
    static Rgba FromHex(std::string_view hex);
    static Rgba Lerp(const Rgba& from, const Rgba& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
    friend Rgba operator*(const Rgba& x, const Rgba& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

}  // namespace engine
