#include "game/world/GraphBuilder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneSerializer.h"
#include "game/world/WayPoint.h"

namespace game {

REGISTER_COMPONENT(GraphBuilder, engine::Component);

namespace {

// Both the cost of an edge and the estimate to the end: the difference of baked distances.
float BakedDifference(const WayPoint& a, const WayPoint& b) {
    return std::fabs(a.distanceFromStart() - b.distanceFromStart());
}

// Straight-line distance in the floor plane; depth (z) plays no part.
float PlanarDistance(const WayPoint& a, const WayPoint& b) {
    const engine::Vec3 pa = a.gameObject().position();
    const engine::Vec3 pb = b.gameObject().position();
    return engine::Vec2{pa.x - pb.x, pa.y - pb.y}.Length();
}

// Shortest text that reads back as the same float.
std::string FormatFloat(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, end) : std::to_string(value);
}

void ClearFileIds(engine::GameObject& object) {
    object.setFileId(0);
    for (const auto& child : object.children()) ClearFileIds(*child);
}

// Open and closed marks of one search. Points with an entry in the graph use a flat table;
// points that only appear in someone's neighbour list (hand-edited data) use a side map.
class SearchMarks {
public:
    enum Mark : std::uint8_t { kNone = 0, kOpen = 1, kClosed = 2 };

    explicit SearchMarks(const PathDictionary& graph) : _graph(graph), _marks(graph.size(), kNone) {}

    Mark Get(const WayPoint* point) const {
        const std::size_t i = _graph.IndexOf(point);
        if (i != PathDictionary::npos) return static_cast<Mark>(_marks[i]);
        auto it = _strays.find(point);
        return it == _strays.end() ? kNone : it->second;
    }
    void Set(const WayPoint* point, Mark mark) {
        const std::size_t i = _graph.IndexOf(point);
        if (i != PathDictionary::npos) _marks[i] = mark;
        else _strays[point] = mark;
    }

private:
    const PathDictionary& _graph;
    std::vector<std::uint8_t> _marks;
    std::unordered_map<const WayPoint*, Mark> _strays;
};

}  // namespace

std::string GraphBuilder::Describe() const { return "GraphBuilder on '" + gameObject().name() + "'"; }

engine::GameObject* GraphBuilder::container() const {
    WayPoint* first = _graph.firstPoint();
    return first ? first->gameObject().parent() : nullptr;
}

std::optional<GraphBuilder::Path> GraphBuilder::FindPath(WayPoint* from, WayPoint* to) {
    if (!from || !to) return std::nullopt;
    if (from == to) return Path{};
    // Search from the point nearer to the start of the bake; the result still runs from `from`.
    if (from->distanceFromStart() > to->distanceFromStart()) {
        std::optional<Path> path = AStarSearch(*to, *from);
        if (path) std::reverse(path->begin(), path->end());
        return path;
    }
    return AStarSearch(*from, *to);
}

std::optional<GraphBuilder::Path> GraphBuilder::AStarSearch(WayPoint& start, WayPoint& end) {
    start.lastDistanceToStart = 0.0f;
    start.lastDistanceToEnd = BakedDifference(start, end);
    SearchMarks marks(_graph);
    std::vector<WayPoint*> open{&start};  // in the order the points entered it
    marks.Set(&start, SearchMarks::kOpen);

    while (!open.empty()) {
        // The cheapest so far; the first to enter wins a tie. The estimate plays no part.
        std::size_t best = 0;
        for (std::size_t i = 1; i < open.size(); ++i)
            if (open[i]->lastDistanceToStart < open[best]->lastDistanceToStart) best = i;
        WayPoint& point = *open[best];

        if (&point == &end) {
            Path path{&end};
            for (WayPoint* p = end.aStarLast; p && p != &start; p = p->aStarLast) path.push_back(p);
            path.push_back(&start);
            std::reverse(path.begin(), path.end());
            return path;
        }

        open.erase(open.begin() + static_cast<std::ptrdiff_t>(best));
        marks.Set(&point, SearchMarks::kClosed);

        const std::vector<WayPoint*>* neighbours = _graph.Neighbours(&point);
        if (!neighbours) continue;
        for (WayPoint* q : *neighbours) {
            if (!q) continue;
            const SearchMarks::Mark mark = marks.Get(q);
            if (mark == SearchMarks::kClosed) continue;
            const float g = point.lastDistanceToStart + BakedDifference(point, *q);
            if (mark == SearchMarks::kNone) {
                q->lastDistanceToStart = g;
                q->lastDistanceToEnd = BakedDifference(*q, end);
                q->aStarLast = &point;
                open.push_back(q);
                marks.Set(q, SearchMarks::kOpen);
            } else if (g < q->lastDistanceToStart) {
                // Strictly cheaper only: an equal route keeps the first predecessor.
                q->aStarLast = &point;
                q->lastDistanceToStart = g;
            }
        }
    }
    return std::nullopt;
}

bool GraphBuilder::AreConnected(const WayPoint& first, const WayPoint& second) const {
    const std::vector<WayPoint*>* list = _graph.Neighbours(&first);
    return list && std::find(list->begin(), list->end(), &second) != list->end();
}

void GraphBuilder::ConnectPoints(WayPoint& first, WayPoint& second) {
    // Both entries first: adding one may move the other's list.
    _graph.GetOrAdd(first);
    _graph.GetOrAdd(second);
    _graph.Neighbours(&first)->push_back(&second);
    _graph.Neighbours(&second)->push_back(&first);
}

void GraphBuilder::DisconnectPoints(WayPoint& first, WayPoint& second) {
    auto removeOne = [](std::vector<WayPoint*>* list, const WayPoint* point) {
        if (!list) return;
        auto it = std::find(list->begin(), list->end(), point);
        if (it != list->end()) list->erase(it);
    };
    removeOne(_graph.Neighbours(&first), &second);
    removeOne(_graph.Neighbours(&second), &first);
}

WayPoint& GraphBuilder::CopyPoint(WayPoint& original, engine::Vec3 worldPosition) {
    engine::GameObject& source = original.gameObject();
    engine::GameObject* parent = source.parent();
    if (!parent)
        throw std::runtime_error(Describe() + ": point '" + source.name() +
                                 "' is not inside a container object, so no point can be copied from it");
    // Which of the object's components is the point, so the copy's matching one is found.
    std::size_t slot = 0;
    while (source.components()[slot].get() != &original) ++slot;

    engine::GameObject& object = parent->AddChild(engine::SceneSerializer::Copy(engine(), source));
    ClearFileIds(object);  // a new object: it gets its id when the scene is written
    object.setName("WayPoint");
    object.transform().localRotation = 0.0f;
    object.setPosition(worldPosition);

    auto& copy = dynamic_cast<WayPoint&>(*object.components()[slot]);
    // A new point has no distance and no bound objects of its own until baked and bound.
    copy.setDistanceFromStart(-1.0f);
    copy.ClearConnectedObjects();
    copy.aStarLast = nullptr;
    copy.lastDistanceToStart = 0.0f;
    copy.lastDistanceToEnd = 0.0f;
    return copy;
}

WayPoint& GraphBuilder::CreateNewWayPoint(WayPoint& wayPoint, bool isVertical) {
    const engine::Vec3 offset = isVertical ? engine::Vec3{0.0f, 0.5f, 0.0f} : engine::Vec3{0.5f, 0.0f, 0.0f};
    WayPoint& copy = CopyPoint(wayPoint, wayPoint.gameObject().position() + offset);
    _graph.GetOrAdd(copy);
    ConnectPoints(wayPoint, copy);
    return copy;
}

WayPoint& GraphBuilder::CreateWayPointAt(engine::Vec2 position, WayPoint* connectTo) {
    WayPoint* original = connectTo ? connectTo : _graph.firstPoint();
    if (!original) throw std::runtime_error(Describe() + ": the graph has no point to copy a new one from");
    const float z = original->gameObject().position().z;
    WayPoint& copy = CopyPoint(*original, engine::Vec3{position.x, position.y, z});
    _graph.GetOrAdd(copy);
    if (connectTo) ConnectPoints(*connectTo, copy);
    return copy;
}

void GraphBuilder::BakeGraph() {
    if (_graph.empty() || !_graph.firstPoint())
        throw std::runtime_error(Describe() + ": the graph has no points to bake");
    engine::GameObject* holder = container();
    if (!holder)
        throw std::runtime_error(Describe() + ": the graph's first point '" + _graph.firstPoint()->gameObject().name() +
                                 "' is not inside a container object");
    if (holder->childCount() > 0) holder->child(0).setName("Start");

    // Each child not reached yet starts its own part of the graph: the first child starts
    // the main part, and every part not connected to it gets its own start.
    std::unordered_set<const WayPoint*> visited;
    std::deque<WayPoint*> queue;
    for (const auto& child : holder->children()) {
        WayPoint* start = child->GetComponent<WayPoint>();
        if (!start || visited.count(start)) continue;
        visited.insert(start);
        start->setDistanceFromStart(0.0f);
        queue.push_back(start);
        while (!queue.empty()) {
            WayPoint* p = queue.front();
            queue.pop_front();
            const std::vector<WayPoint*>* neighbours = _graph.Neighbours(p);
            if (!neighbours) continue;
            for (WayPoint* q : *neighbours) {
                if (!q || !visited.insert(q).second) continue;
                q->setDistanceFromStart(p->distanceFromStart() + PlanarDistance(*p, *q));
                queue.push_back(q);
            }
        }
    }
    engine::Log::Info("Graph Baked");
}

std::optional<GraphBuilder::Path> GraphBuilder::TestFindPath() {
    if (engine::GameObject* holder = container())
        for (const auto& child : holder->children())
            if (child->GetComponent<WayPoint>()) child->setName("");
    std::optional<Path> path = FindPath(_testStart, _testEnd);
    if (!path) {
        engine::Log::Info("<color=red>No Path!</color>");
        return path;
    }
    for (std::size_t i = 0; i < path->size(); ++i) {
        WayPoint& point = *(*path)[i];
        point.gameObject().setName(std::to_string(i));
        engine::Log::Info("<color=cyan>" + FormatFloat(point.distanceFromStart()) + "</color>");
    }
    return path;
}

void GraphBuilder::Fields(engine::FieldVisitor& v, GraphBuilder& self) {
    v("_graph", self._graph);
    v("_testStart", self._testStart);
    v("_testEnd", self._testEnd);
}

}  // namespace game
