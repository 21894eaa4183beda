#pragma once
// A shape on a scene object that taps and other point queries hit. Shapes are given in the
// object's local space (offset from its origin) and follow its world position, rotation and
// scale. Only colliders that are enabled, on objects active in the hierarchy, are hit.
// Scene field: "offset": [x, y].
#include "engine/scene/Affine2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Transform.h"

namespace engine {

class Collider2D : public Component {
public:
    static void Fields(FieldVisitor& v, Collider2D& self);

    Vec2 offset() const { return _offset; }
    void setOffset(Vec2 offset) { _offset = offset; }

    // Whether the point (world units) lies inside the shape, edges included.
    virtual bool OverlapPoint(Vec2 worldPoint) const = 0;
    // Whether queries see this collider at all: enabled, on an object active in the hierarchy.
    bool Hittable() const;

protected:
    // The object's local space to world space.
    Affine2D WorldTransform() const { return Affine2D::WorldOf(gameObject()); }

private:
    Vec2 _offset;
};

}  // namespace engine
