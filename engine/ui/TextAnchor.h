#pragma once
// Where content sits inside a rectangle: a label's text, a layout group's children.
#include <array>
#include <string_view>

#include "engine/ui/EnumField.h"

namespace engine {

enum class TextAnchor {
    upperLeft,
    upperCenter,
    upperRight,
    middleLeft,
    middleCenter,
    middleRight,
    lowerLeft,
    lowerCenter,
    lowerRight,
};

// 0 left, 0.5 centre, 1 right.
constexpr float HorizontalFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 top, 0.5 middle, 1 bottom.
constexpr float VerticalFractionFromTop(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array<std::string_view, 9> kNames{"upperLeft",  "upperCenter",  "upperRight",
                                                            "middleLeft", "middleCenter", "middleRight",
                                                            "lowerLeft",  "lowerCenter",  "lowerRight"};
};

}  // namespace engine
