#pragma once
// Depth layers of placed objects. A higher layer is always drawn in front of a lower one,
// whatever the objects' positions on the screen.

namespace game {

enum class EZSortingLayer : int {
    layer0 = 0,
    layer1 = 1,
    layer2 = 2,
    layer3 = 3,
    layer4 = 4,
    layer5 = 5,
};

inline constexpr int kZSortingLayerCount = 6;

constexpr bool IsValidZSortingLayer(int value) { return value >= 0 && value < kZSortingLayerCount; }

}  // namespace game
