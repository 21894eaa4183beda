/*
 * Turns a hexadecimal colour text into four float components, and throws on a wrong length or a
 * bad digit.
 */
#include "engine/animation/Rgba.h"

#include <stdexcept>

namespace engine {

Rgba Rgba::FromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) throw std::invalid_argument("expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw std::invalid_argument("expected hexadecimal digits");
    };
    // Two digits make one byte, scaled to 0..1: "80" gives 8 * 16 + 0 = 128, so 128 / 255, about
    // 0.502.
    auto channel = [&](std::size_t i) { return static_cast<float>(digit(hex[i]) * 16 + digit(hex[i + 1])) / 255.0f; };
    return Rgba{channel(0), channel(2), channel(4), hex.size() == 8 ? channel(6) : 1.0f};
}

}  // namespace engine
