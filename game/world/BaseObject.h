#pragma once
// A placed object that characters use and the player taps: stations, holders, station lines,
// tips. It names the walk-graph points at which a character stands to use it, and receives
// the taps routed to it.
#include <utility>
#include <vector>

#include "engine/scene/FieldVisitor.h"
#include "game/world/IPathBindable.h"
#include "game/world/ZSortable.h"

namespace game {

class WayPoint;

class BaseObject : public ZSortable, public IPathBindable {
public:
    // The points to stand on, the main one first (a chef walks to the first point of its station).
    const std::vector<WayPoint*>& connectedWayPoints() const override { return _connectedWayPoints; }
    void setConnectedWayPoints(std::vector<WayPoint*> points) { _connectedWayPoints = std::move(points); }

    // The tap hook; placed objects that react to taps override it.
    virtual void OnMouseClick() {}

    static void Fields(engine::FieldVisitor& v, BaseObject& self);

private:
    std::vector<WayPoint*> _connectedWayPoints;
};

}  // namespace game
