#pragma once
// Insets from the four edges of a rectangle, in canvas units (a layout group's padding).
#include "engine/scene/FieldVisitor.h"

namespace engine {

struct RectOffset {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;

    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }

    static void Fields(FieldVisitor& v, RectOffset& self) {
        v("left", self.left);
        v("right", self.right);
        v("top", self.top);
        v("bottom", self.bottom);
    }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

}  // namespace engine
