/*
 * Works out the fade and the locks that apply to an object by walking from it up through its
 * ancestors. The three queries share that walk, ForEachGroup, and differ in how they fold the
 * groups together; with no group in reach they give 1 or true.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

REGISTER_COMPONENT(CanvasGroup, Component);

void CanvasGroup::Fields(FieldVisitor& v, CanvasGroup& self) {
    v("_alpha", self._alpha);
    v("_interactable", self._interactable);
    v("_blocksRaycasts", self._blocksRaycasts);
    v("_ignoreParentGroups", self._ignoreParentGroups);
    v.method("SetAlpha", &CanvasGroup::setAlpha);
}

void CanvasGroup::setAlpha(float alpha) { _alpha = std::clamp(alpha, 0.0f, 1.0f); }

template <class F>
void CanvasGroup::ForEachGroup(const GameObject& object, F&& f) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        // Stopping waits until the object's other groups have been visited, so they count whatever
        // their order. A disabled group is skipped before its flag is read and cannot stop the
        // walk.
        bool stop = false;
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            f(*g);
            stop = stop || g->_ignoreParentGroups;
        }
        if (stop) return;
    }
}

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1.0f;
    // Clamped again because Fields writes _alpha without going through setAlpha. Two nested groups
    // at 0.5 give 0.25.
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= std::clamp(g._alpha, 0.0f, 1.0f); });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g._interactable; });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g._blocksRaycasts; });
    return on;
}

}  // namespace engine
