#pragma once
// What a point query or a tap ray met: the collider, its object, where, and at which depth.
// An empty hit (no collider) converts to false.
#include "engine/scene/Transform.h"

namespace engine {

class Collider2D;
class GameObject;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    GameObject* object = nullptr;  // the collider's object; a parent may carry the behaviour
    Vec2 point;                    // the queried world point
    float depth = 0.0f;            // the object's world z (smaller is nearer)

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
