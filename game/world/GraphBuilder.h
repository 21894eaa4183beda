#pragma once
// A restaurant's walk graph. The adjacency is authored with the scene; baking gives every
// point its distance from a start point along a breadth-first tree, and the run-time path
// search (FindPath) measures every cost as a difference of these baked distances.
//
// Only FindPath runs while playing. The other operations author the graph and run on the
// scene before it is saved; bake after every change of the graph.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Transform.h"
#include "game/world/PathDictionary.h"

namespace engine {
class GameObject;
}

namespace game {

class WayPoint;

class GraphBuilder : public engine::Component {
public:
    using Path = std::vector<WayPoint*>;

    // The points from `from` to `to`, both included; an empty path when they are the same
    // point; none when either is absent or no path joins them.
    std::optional<Path> FindPath(WayPoint* from, WayPoint* to);

    // `second` is in `first`'s neighbour list.
    bool AreConnected(const WayPoint& first, const WayPoint& second) const;
    // Appends each point to the other's list, without looking for an existing edge. A point
    // that has no entry in the graph yet is given one first, so a graph can be built up from
    // points placed by hand.
    void ConnectPoints(WayPoint& first, WayPoint& second);
    // Removes one occurrence of each point from the other's list.
    void DisconnectPoints(WayPoint& first, WayPoint& second);
    // Copies `wayPoint`'s object under the same container, 0.5 units further along x (or y
    // when `isVertical`), and connects the copy to it. Throws std::runtime_error for a point
    // that has no container.
    WayPoint& CreateNewWayPoint(WayPoint& wayPoint, bool isVertical);
    // Authoring helper: a new point at `position` (x, y; z of the copied point), copied from
    // `connectTo` and connected to it, or, without `connectTo`, copied from the graph's first
    // point and left unconnected. Throws std::runtime_error when there is nothing to copy.
    WayPoint& CreateWayPointAt(engine::Vec2 position, WayPoint* connectTo);
    // Computes every point's distanceFromStart, names the container's first child "Start" and
    // logs "Graph Baked". Throws std::runtime_error for a graph without points or container.
    void BakeGraph();
    // Diagnostic search between the test points: clears the names of the container's points,
    // names the path's points by their index in it and logs their baked distances.
    // Returns the path found, for tools that want to show it.
    std::optional<Path> TestFindPath();

    const PathDictionary& graph() const { return _graph; }
    // The object that holds the points: the parent of the graph's first point.
    engine::GameObject* container() const;
    WayPoint* testStart() const { return _testStart; }
    WayPoint* testEnd() const { return _testEnd; }
    void setTestPoints(WayPoint* start, WayPoint* end) {
        _testStart = start;
        _testEnd = end;
    }

    static void Fields(engine::FieldVisitor& v, GraphBuilder& self);

private:
    std::optional<Path> AStarSearch(WayPoint& start, WayPoint& end);
    WayPoint& CopyPoint(WayPoint& original, engine::Vec3 worldPosition);
    std::string Describe() const;

    PathDictionary _graph;
    WayPoint* _testStart = nullptr;
    WayPoint* _testEnd = nullptr;
};

}  // namespace game
