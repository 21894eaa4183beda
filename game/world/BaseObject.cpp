/*
 * Registers BaseObject with ZSortable as its base and exposes its way-point list to field
 * visitors.
 */
#include "game/world/BaseObject.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/world/WayPoint.h"

namespace game {

REGISTER_COMPONENT(BaseObject, ZSortable);

void BaseObject::Fields(engine::FieldVisitor& v, BaseObject& self) {
    v("_connectedWayPoints", self._connectedWayPoints);
}

}  // namespace game
