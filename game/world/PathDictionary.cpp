/*
 * Turns a point into an entry position through a hash index, then hands out that entry's own list
 * for reading or editing. Both Neighbours forms and GetOrAdd go through IndexOf, which rebuilds
 * the index when a load has marked it stale. A null point never reaches the index.
 */
#include "game/world/PathDictionary.h"

#include "game/world/WayPoint.h"

namespace game {

void PathDictionary::Entry::Fields(engine::FieldVisitor& v, Entry& self) {
    v("key", self.key);
    v("value", self.value);
}

void PathDictionary::Fields(engine::FieldVisitor& v, PathDictionary& self) {
    v("entries", self._entries);
    if (v.reading()) self._indexed = false;
}

void PathDictionary::Reindex() const {
    _index.clear();
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (_entries[i].key) _index.emplace(_entries[i].key, i);  // a repeated key: the first entry wins
    _indexed = true;
}

std::size_t PathDictionary::IndexOf(const WayPoint* point) const {
    if (!point) return npos;
    if (!_indexed) Reindex();
    auto it = _index.find(point);
    if (it == _index.end()) return npos;
    return it->second;
}

const std::vector<WayPoint*>* PathDictionary::Neighbours(const WayPoint* point) const {
    const std::size_t i = IndexOf(point);
    return i == npos ? nullptr : &_entries[i].value.list;
}

std::vector<WayPoint*>* PathDictionary::Neighbours(const WayPoint* point) {
    const std::size_t i = IndexOf(point);
    return i == npos ? nullptr : &_entries[i].value.list;
}

std::vector<WayPoint*>& PathDictionary::GetOrAdd(WayPoint& point) {
    if (std::vector<WayPoint*>* list = Neighbours(&point)) return *list;
    // This may reallocate the entries, so list pointers and references handed out earlier must not
    // be used afterwards.
    _entries.push_back(Entry{&point, {}});
    // With three entries before the append, the new point is indexed at 4 - 1 = 3.
    if (_indexed) _index.emplace(&point, _entries.size() - 1);
    return _entries.back().value.list;
}

}  // namespace game
