#pragma once
// An axis-aligned rectangle of the interface: x, y is the corner with the smallest
// coordinates (the bottom-left in canvas space, where y points up).
#include <algorithm>

#include "engine/scene/Transform.h"

namespace engine {

struct UiRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside, so neighbouring widgets never leave a gap between them.
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }

    static UiRect FromMinMax(Vec2 lo, Vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine
