/*
 * Answers point queries by testing the scenes' colliders one by one. RaycastAll does the search
 * and the ordering, and the other queries reduce its result, so they agree on which hit is
 * frontmost. Results hold non-owning pointers into the scene.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

std::vector<RaycastHit2D> Physics2D::RaycastAll(Engine& engine, Vec2 worldPoint) {
    struct Candidate {
        RaycastHit2D hit;
        std::size_t order;
    };
    std::vector<Candidate> found;
    // FindObjectsOfType walks the scenes in scene order and skips inactive objects.
    const std::vector<Collider2D*> colliders = engine.FindObjectsOfType<Collider2D>();
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        Collider2D* c = colliders[i];
        // Hittable is asked first, which spares disabled colliders the shape test.
        if (!c->Hittable() || !c->OverlapPoint(worldPoint)) continue;
        GameObject& object = c->gameObject();
        found.push_back(Candidate{RaycastHit2D{c, &object, worldPoint, object.position().z}, i});
    }
    // No two candidates share an order, so ties are settled and the result is repeatable. Depths
    // 0, 0 and -1 at orders 0, 1 and 2 come out as orders 2, 1, 0.
    std::sort(found.begin(), found.end(), [](const Candidate& x, const Candidate& y) {
        if (x.hit.depth != y.hit.depth) return x.hit.depth < y.hit.depth;
        return x.order > y.order;
    });
    std::vector<RaycastHit2D> hits;
    hits.reserve(found.size());
    for (const Candidate& c : found) hits.push_back(c.hit);
    return hits;
}

RaycastHit2D Physics2D::Raycast(Engine& engine, Vec2 worldPoint) {
    std::vector<RaycastHit2D> hits = RaycastAll(engine, worldPoint);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Engine& engine, Vec2 worldPoint) {
    std::vector<Collider2D*> out;
    for (const RaycastHit2D& h : RaycastAll(engine, worldPoint)) out.push_back(h.collider);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Engine& engine, Vec2 worldPoint) { return Raycast(engine, worldPoint).collider; }

}  // namespace engine
