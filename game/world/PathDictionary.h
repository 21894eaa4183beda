#pragma once
// The adjacency of a walk graph: each point with the list of its neighbours, in authored
// order (the order decides how the graph is baked and searched). Edges are undirected by
// convention: connecting two points adds each to the other's list.
//
// Scene form: { "entries": [ { "key": <point ref>, "value": { "list": [<point refs>] } } ] }.
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/scene/FieldVisitor.h"
#include "game/world/ListWrapper.h"

namespace game {

class WayPoint;

class PathDictionary {
public:
    struct Entry {
        WayPoint* key = nullptr;
        ListWrapper value;

        static void Fields(engine::FieldVisitor& v, Entry& self);
    };

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    bool empty() const { return _entries.empty(); }
    std::size_t size() const { return _entries.size(); }
    const std::vector<Entry>& entries() const { return _entries; }
    // The point of the first entry; it identifies the graph's container (its parent).
    WayPoint* firstPoint() const { return _entries.empty() ? nullptr : _entries.front().key; }

    bool Contains(const WayPoint* point) const { return IndexOf(point) != npos; }
    // The entry's position, or npos for a point that has no entry.
    std::size_t IndexOf(const WayPoint* point) const;
    // The neighbours of a point, or null for a point that has no entry.
    const std::vector<WayPoint*>* Neighbours(const WayPoint* point) const;
    std::vector<WayPoint*>* Neighbours(const WayPoint* point);
    // The neighbour list of a point, adding an empty entry at the end when it has none.
    std::vector<WayPoint*>& GetOrAdd(WayPoint& point);

    static void Fields(engine::FieldVisitor& v, PathDictionary& self);

private:
    void Reindex() const;

    std::vector<Entry> _entries;
    // Lookup by point, rebuilt on demand: after a scene load the keys are filled in only when
    // references are resolved, after Fields has run.
    mutable std::unordered_map<const WayPoint*, std::size_t> _index;
    mutable bool _indexed = false;
};

}  // namespace game
