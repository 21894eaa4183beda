#pragma once
// A walk graph built in code for the tests: a GraphBuilder on one object and the points as
// children of a container, addressed by name.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/world/GraphBuilder.h"
#include "game/world/WayPoint.h"

namespace world_test {

struct PointAt {
    std::string name;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

using Names = std::vector<std::string>;

class WalkGraph {
public:
    explicit WalkGraph(const std::vector<PointAt>& points = {},
                       const std::vector<std::pair<std::string, std::string>>& edges = {}) {
        for (const PointAt& p : points) Add(p);
        for (const auto& [a, b] : edges) builder.ConnectPoints(Point(a), Point(b));
    }

    game::WayPoint& Add(const PointAt& p) {
        engine::GameObject& object = points.CreateChild(p.name);
        object.setLocalPosition({p.x, p.y, p.z});
        game::WayPoint& point = object.AddComponent<game::WayPoint>();
        byName[p.name] = &point;
        return point;
    }
    game::WayPoint& Point(const std::string& name) { return *byName.at(name); }

    // The path as point names (looked up in the map: baking and tests rename objects).
    std::optional<Names> Path(const std::string& from, const std::string& to) {
        auto path = builder.FindPath(&Point(from), &Point(to));
        if (!path) return std::nullopt;
        Names names;
        for (game::WayPoint* p : *path) names.push_back(NameOf(p));
        return names;
    }
    std::string NameOf(const game::WayPoint* p) const {
        for (const auto& [name, point] : byName)
            if (point == p) return name;
        return "?";
    }

    engine::Engine eng;
    engine::GameObject& graphObject = eng.CreateObject("Graph");
    game::GraphBuilder& builder = graphObject.AddComponent<game::GraphBuilder>();
    engine::GameObject& points = eng.CreateObject("WayPoints");
    std::map<std::string, game::WayPoint*> byName;
};

}  // namespace world_test
