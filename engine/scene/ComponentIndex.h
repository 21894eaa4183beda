#pragma once
// The components of one engine, grouped by their class, so finding components by type visits
// only the classes that are of that type instead of walking the scenes. Components join when
// they are added to an object and leave when they are freed; whether an object is active is
// read when asked, so switching objects and components on and off costs nothing here.
//
// The answers come in the order a walk of the scenes gives: the first scene, then the second,
// objects depth first, each object's components in their order. Objects are numbered in that
// order once after the hierarchy changed (an object added or moved), and each class's members
// are sorted by those numbers when next asked for.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

class Scene;

class ComponentIndex {
public:
    ComponentIndex() = default;
    ~ComponentIndex();
    ComponentIndex(const ComponentIndex&) = delete;
    ComponentIndex& operator=(const ComponentIndex&) = delete;

    void Add(Component& c);
    void Remove(Component& c);
    // An object was put into a hierarchy (created under a parent, moved, adopted as a root).
    void NoteOrderChange() { _numbered = false; }

    // The components that are a T in the two scenes, in scene order. Components on inactive
    // objects (or below one) only on request; destroyed ones waiting for the frame's end never.
    template <class T>
    std::vector<T*> FindAll(const Scene& first, const Scene& second, bool includeInactive);
    // The first of those, or null.
    template <class T>
    T* FindFirst(const Scene& first, const Scene& second, bool includeInactive);

private:
    struct Group {
        CastCache* casts = nullptr;  // the registered type's, else ownCasts
        CastCache ownCasts;
        std::vector<Component*> members;  // null where one left
        std::size_t holes = 0;
        std::uint64_t sortedFor = 0;  // the numbering the members are sorted by (0: none)
    };
    // The groups whose class is a T, per lookup key; groups created since are examined on the
    // next search. A group that was empty when examined is decided once it has a member.
    struct Matches {
        std::size_t examined = 0;
        std::vector<Group*> groups;
        std::vector<Group*> undecided;
    };

    template <class T>
    const std::vector<Group*>& GroupsOf();
    template <class T>
    static bool Decide(Group& group, std::size_t key, bool& decided);
    void Number(const Scene& first, const Scene& second);
    void Sort(Group& group);
    void Compact(Group& group);
    static bool Visible(const Component& c, const Scene& first, const Scene& second, bool includeInactive);
    static bool Earlier(const Component* a, const Component* b) {
        const std::uint64_t oa = a->_gameObject->_order, ob = b->_gameObject->_order;
        return oa != ob ? oa < ob : a->_indexSeq < b->_indexSeq;
    }

    std::unordered_map<std::type_index, int> _groupOf;
    std::vector<std::unique_ptr<Group>> _groups;
    std::vector<Matches> _matches;  // by lookup key
    std::uint64_t _nextSeq = 0;
    std::uint64_t _numbering = 0;
    bool _numbered = false;
    const Scene* _numberedFirst = nullptr;
    const Scene* _numberedSecond = nullptr;
};

template <class T>
bool ComponentIndex::Decide(Group& group, std::size_t key, bool& decided) {
    decided = true;
    if constexpr (std::is_same_v<T, Component>) {
        return true;
    } else {
        if (key < group.casts->known.size() && group.casts->known[key] != CastCache::unknown)
            return group.casts->known[key] == CastCache::yes;
        for (Component* c : group.members)
            if (c) return c->template As<T>() != nullptr;  // learns the answer for the whole class
        decided = false;
        return false;
    }
}

template <class T>
const std::vector<ComponentIndex::Group*>& ComponentIndex::GroupsOf() {
    const auto key = static_cast<std::size_t>(detail::LookupKey<T>());
    if (key >= _matches.size()) _matches.resize(key + 1);
    Matches& m = _matches[key];
    bool decided = false;
    for (; m.examined < _groups.size(); ++m.examined) {
        Group& g = *_groups[m.examined];
        if (Decide<T>(g, key, decided)) m.groups.push_back(&g);
        else if (!decided) m.undecided.push_back(&g);
    }
    for (std::size_t i = 0; i < m.undecided.size();) {
        Group& g = *m.undecided[i];
        const bool is = Decide<T>(g, key, decided);
        if (!decided) {
            ++i;
            continue;
        }
        if (is) m.groups.push_back(&g);
        m.undecided.erase(m.undecided.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return m.groups;
}

template <class T>
std::vector<T*> ComponentIndex::FindAll(const Scene& first, const Scene& second, bool includeInactive) {
    Number(first, second);
    std::vector<Component*> hits;
    for (Group* g : GroupsOf<T>()) {
        if (g->members.size() == g->holes) continue;
        Sort(*g);
        const std::size_t before = hits.size();
        for (Component* c : g->members)
            if (c && Visible(*c, first, second, includeInactive)) hits.push_back(c);
        // Each group is in scene order already: merging keeps the whole answer so.
        if (before > 0 && hits.size() > before)
            std::inplace_merge(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(before), hits.end(), Earlier);
    }
    std::vector<T*> out;
    out.reserve(hits.size());
    for (Component* c : hits) out.push_back(c->template As<T>());
    return out;
}

template <class T>
T* ComponentIndex::FindFirst(const Scene& first, const Scene& second, bool includeInactive) {
    Number(first, second);
    Component* best = nullptr;
    for (Group* g : GroupsOf<T>()) {
        if (g->members.size() == g->holes) continue;
        Sort(*g);
        for (Component* c : g->members) {
            if (!c || !Visible(*c, first, second, includeInactive)) continue;
            if (!best || Earlier(c, best)) best = c;
            break;
        }
    }
    return best ? best->template As<T>() : nullptr;
}

}  // namespace engine
