/*
 * Answers true, meaning the element takes the tap, unless a usable target's rectangle contains the
 * point.
 */
#include "game/world/RaycastFilter.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/world/IInterfaceRect.h"
#include "game/world/InputHandler.h"

namespace game {

REGISTER_COMPONENT(RaycastFilter, engine::Component);

void RaycastFilter::Fields(engine::FieldVisitor& v, RaycastFilter& self) { v("_target", self._target); }

bool RaycastFilter::IsRaycastLocationValid(engine::Vec2 screenPoint, const engine::Camera* eventCamera) const {
    if (!isActiveAndEnabled() || !_target) return true;
    // A target that is switched off leaves no hole: the overlay blocks everywhere.
    const auto* targetComponent = dynamic_cast<const engine::Component*>(_target);
    // A target that is not a Component has no active state to ask, so it counts as switched on.
    if (targetComponent && !targetComponent->gameObject().activeInHierarchy()) return true;

    const engine::Vec2 point =
        eventCamera ? InputHandler::ScreenToWorld(engine(), *eventCamera, screenPoint) : screenPoint;
    const engine::Vec2 min = _target->rectMin();
    const engine::Vec2 max = _target->rectMax();
    // The edges belong to the hole: for a rectangle from (0, 0) to (10, 5), a tap at (10, 5)
    // returns false and one at (11, 5) returns true.
    const bool inside = point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    return !inside;
}

}  // namespace game
