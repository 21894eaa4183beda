/*
 * Binds placed objects to a point, storing them as BaseObject pointers although callers pass the
 * IPathBindable interface. Adding and removing both cast first and then search the list by
 * address. An object of another kind makes adding throw, while removing it just returns false.
 */
#include "game/world/WayPoint.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/world/BaseObject.h"

namespace game {

REGISTER_COMPONENT(WayPoint, engine::Component);

namespace {
BaseObject& AsBaseObject(IPathBindable& object, const WayPoint& point) {
    auto* placed = dynamic_cast<BaseObject*>(&object);
    if (!placed)
        throw std::invalid_argument("WayPoint '" + point.gameObject().name() +
                                    "': only placed objects (BaseObject) can be bound to a point");
    return *placed;
}
}  // namespace

void WayPoint::AddObjectToConnectedList(IPathBindable& object) {
    BaseObject& placed = AsBaseObject(object, *this);
    // The search runs on the cast pointer because the list holds BaseObject addresses; binding the
    // same object twice leaves one entry.
    if (std::find(_connectedObjects.begin(), _connectedObjects.end(), &placed) == _connectedObjects.end())
        _connectedObjects.push_back(&placed);
}

bool WayPoint::RemoveObjectFromConnectedList(IPathBindable& object) {
    auto* placed = dynamic_cast<BaseObject*>(&object);
    auto it = std::find(_connectedObjects.begin(), _connectedObjects.end(), placed);
    // A failed cast gives null, which could match an empty reference in the list; testing the
    // pointer keeps that entry from being erased.
    if (!placed || it == _connectedObjects.end()) return false;
    _connectedObjects.erase(it);
    return true;
}

void WayPoint::Fields(engine::FieldVisitor& v, WayPoint& self) {
    v("_distanceFromStart", self._distanceFromStart);
    v("_connectedObjects", self._connectedObjects);
}

}  // namespace game
