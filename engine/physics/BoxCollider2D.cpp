#include "engine/physics/BoxCollider2D.h"

#include <array>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"

namespace engine {

REGISTER_COMPONENT(BoxCollider2D, Collider2D);

void BoxCollider2D::Fields(FieldVisitor& v, BoxCollider2D& self) {
    std::array<float, 2> size{self._size.x, self._size.y};
    v("size", size);
    if (v.reading()) self._size = {size[0], size[1]};
}

bool BoxCollider2D::OverlapPoint(Vec2 worldPoint) const {
    // Test in the object's own space, where the box is axis-aligned; an object scaled to
    // nothing has no area and is never hit.
    const auto toLocal = WorldTransform().Inverse();
    if (!toLocal) return false;
    const Vec2 p = toLocal->Apply(worldPoint) - offset();
    return std::fabs(p.x) <= std::fabs(_size.x) * 0.5f && std::fabs(p.y) <= std::fabs(_size.y) * 0.5f;
}

}  // namespace engine
