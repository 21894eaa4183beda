/*
 * Tests a point against a circle in world space, comparing squared distances so that no square
 * root of the distance is needed.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"

namespace engine {

REGISTER_COMPONENT(CircleCollider2D, Collider2D);

void CircleCollider2D::Fields(FieldVisitor& v, CircleCollider2D& self) { v("radius", self._radius); }

bool CircleCollider2D::OverlapPoint(Vec2 worldPoint) const {
    const Affine2D world = WorldTransform();
    // With axis scales 2 and 3, a radius of 0.5 becomes 1.5.
    const float scale = std::max(std::hypot(world.a, world.b), std::hypot(world.c, world.d));
    const float r = std::fabs(_radius) * scale;
    const Vec2 d = worldPoint - world.Apply(offset());
    return d.x * d.x + d.y * d.y <= r * r;
}

}  // namespace engine
