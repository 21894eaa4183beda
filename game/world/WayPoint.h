#pragma once
// One point of a restaurant's walk graph. The adjacency lives in the GraphBuilder; a point
// keeps its baked distance, the objects bound to it, and the scratch values of the last path
// search that reached it.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace game {

class BaseObject;
class IPathBindable;

class WayPoint : public engine::Component {
public:
    // Baked distance from the start point of this point's part of the graph, measured along
    // the breadth-first tree; -1 until the graph is baked.
    float distanceFromStart() const { return _distanceFromStart; }
    void setDistanceFromStart(float distance) { _distanceFromStart = distance; }

    const std::vector<BaseObject*>& connectedObjects() const { return _connectedObjects; }
    // Appends the object unless it is bound already. Only placed objects (BaseObject) can be
    // bound; anything else is refused with std::invalid_argument.
    void AddObjectToConnectedList(IPathBindable& object);
    // True if the object was bound and is now removed.
    bool RemoveObjectFromConnectedList(IPathBindable& object);
    void ClearConnectedObjects() { _connectedObjects.clear(); }

    // Scratch values of the path search, overwritten by each search for the points it
    // reaches. They are not saved: they mean nothing outside one search.
    WayPoint* aStarLast = nullptr;     // predecessor on the best route found
    float lastDistanceToStart = 0.0f;  // cost from the search's start
    float lastDistanceToEnd = 0.0f;    // estimate to the search's end, taken when first reached

    static void Fields(engine::FieldVisitor& v, WayPoint& self);

private:
    float _distanceFromStart = -1.0f;
    std::vector<BaseObject*> _connectedObjects;
};

}  // namespace game
