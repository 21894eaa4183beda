#pragma once
// Point queries against the colliders of the running scenes (the active one, then the one
// that survives loads). Hits are ordered frontmost first: the smallest world z first and,
// for equal z, the collider later in scene order (depth first, children after their parent),
// which is the one drawn on top. A tap is cast into the scene along the view axis, so
// converting the pointer to a world point (through the camera) and querying that point is the
// whole ray cast.
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/scene/Transform.h"

namespace engine {

class Engine;

class Physics2D {
public:
    // The frontmost collider containing the point, or null.
    static Collider2D* OverlapPoint(Engine& engine, Vec2 worldPoint);
    // Every collider containing the point, frontmost first.
    static std::vector<Collider2D*> OverlapPointAll(Engine& engine, Vec2 worldPoint);

    // The ray from the screen through `worldPoint`: its frontmost hit, or an empty hit.
    static RaycastHit2D Raycast(Engine& engine, Vec2 worldPoint);
    // All its hits, frontmost first.
    static std::vector<RaycastHit2D> RaycastAll(Engine& engine, Vec2 worldPoint);
};

}  // namespace engine
