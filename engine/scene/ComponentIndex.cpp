#include "engine/scene/ComponentIndex.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

ComponentIndex::~ComponentIndex() = default;

void ComponentIndex::Add(Component& c) {
    auto [it, added] = _groupOf.try_emplace(std::type_index(typeid(c)), static_cast<int>(_groups.size()));
    if (added) {
        auto group = std::make_unique<Group>();
        // Every member of a group has the same class, so one answer per lookup type serves all,
        // registered by name or not.
        group->casts = c._type ? &c._type->casts : &group->ownCasts;
        _groups.push_back(std::move(group));
    }
    Group& g = *_groups[static_cast<std::size_t>(it->second)];
    c._casts = g.casts;
    c._indexGroup = it->second;
    c._indexSlot = static_cast<int>(g.members.size());
    c._indexSeq = ++_nextSeq;
    g.members.push_back(&c);
    g.sortedFor = 0;
}

void ComponentIndex::Remove(Component& c) {
    if (c._indexSlot < 0) return;
    Group& g = *_groups[static_cast<std::size_t>(c._indexGroup)];
    g.members[static_cast<std::size_t>(c._indexSlot)] = nullptr;
    c._indexSlot = -1;
    // Leaving keeps the order; the holes are closed once they are many (a scene unloading).
    if (++g.holes >= 32 && g.holes * 2 > g.members.size()) Compact(g);
}

void ComponentIndex::Compact(Group& g) {
    std::erase(g.members, nullptr);
    g.holes = 0;
    for (std::size_t i = 0; i < g.members.size(); ++i) g.members[i]->_indexSlot = static_cast<int>(i);
}

void ComponentIndex::Number(const Scene& first, const Scene& second) {
    if (_numbered && _numberedFirst == &first && _numberedSecond == &second) return;
    ++_numbering;
    std::uint64_t next = 0;
    std::vector<GameObject*> stack;
    for (const Scene* scene : {&first, &second}) {
        const auto& roots = scene->roots();
        for (auto r = roots.rbegin(); r != roots.rend(); ++r) stack.push_back(r->get());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->_order = ++next;
            for (auto ch = o->_children.rbegin(); ch != o->_children.rend(); ++ch) stack.push_back(ch->get());
        }
    }
    _numbered = true;
    _numberedFirst = &first;
    _numberedSecond = &second;
}

void ComponentIndex::Sort(Group& g) {
    if (g.sortedFor == _numbering) return;
    if (g.holes > 0) Compact(g);
    std::sort(g.members.begin(), g.members.end(), Earlier);
    for (std::size_t i = 0; i < g.members.size(); ++i) g.members[i]->_indexSlot = static_cast<int>(i);
    g.sortedFor = _numbering;
}

bool ComponentIndex::Visible(const Component& c, const Scene& first, const Scene& second, bool includeInactive) {
    if (c._destroyed) return false;
    const GameObject* o = c._gameObject;
    if (o->_scene != &first && o->_scene != &second) return false;
    if (includeInactive) return true;
    // A walk of the scenes skips what lies below an inactive object, also while the object is
    // switching off and its children still count as active.
    for (; o; o = o->_parent)
        if (!o->_activeInHierarchy) return false;
    return true;
}

}  // namespace engine
