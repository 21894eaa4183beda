#pragma once
// Fades and locks a whole piece of interface: its alpha multiplies the colour of every
// graphic below it, `interactable` off makes every button, slider and drop-down below it
// unusable, `blocksRaycasts` off lets taps pass through everything below it. Groups above
// one another combine (alphas multiply, switches must all be on) up to a group that ignores
// its parents. Disabled groups have no effect.
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    static void Fields(FieldVisitor& v, CanvasGroup& self);

    float alpha() const { return _alpha; }
    void setAlpha(float alpha);
    bool interactable() const { return _interactable; }
    void setInteractable(bool on) { _interactable = on; }
    bool blocksRaycasts() const { return _blocksRaycasts; }
    void setBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    bool ignoreParentGroups() const { return _ignoreParentGroups; }
    void setIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

    // The combined effect of the groups on `object` and its ancestors.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);

private:
    template <class F>
    static void ForEachGroup(const GameObject& object, F&& f);

    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace engine
