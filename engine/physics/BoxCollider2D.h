#pragma once
// A rectangle centred on the collider's offset, `size` wide and high in the object's local
// units; it turns and stretches with the object. Scene field: "size": [width, height] (default [1, 1]).
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    static void Fields(FieldVisitor& v, BoxCollider2D& self);

    Vec2 size() const { return _size; }
    // Negative sizes count as their magnitude.
    void setSize(Vec2 size) { _size = size; }

    bool OverlapPoint(Vec2 worldPoint) const override;

private:
    Vec2 _size{1.0f, 1.0f};
};

}  // namespace engine
