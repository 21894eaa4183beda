#pragma once
// A circle around the collider's offset. It stays round under a non-uniform scale: its world
// radius is `radius` times the larger of the object's two world axis scales, as in mainstream
// 2D engines. Scene field: "radius" (default 0.5).
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    static void Fields(FieldVisitor& v, CircleCollider2D& self);

    float radius() const { return _radius; }
    void setRadius(float radius) { _radius = radius; }

    bool OverlapPoint(Vec2 worldPoint) const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine
