#include "game/world/ZSortable.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace game {

REGISTER_COMPONENT(ZSortable, engine::Component);

// Walking characters ask every sortable for its foot line on every fixed step: only y is worked
// out here, with the same arithmetic as GameObject::position (rotated chains go the long way).
float ZSortable::footLine() const {
    const engine::GameObject& self = gameObject();
    float y = self.transform().localPosition.y;
    for (const engine::GameObject* p = self.parent(); p; p = p->parent()) {
        const engine::Transform& t = p->transform();
        if (t.localRotation != 0.0f) return self.position().y - yOffset;
        y = y * t.localScale.y + t.localPosition.y;
    }
    return y - yOffset;
}

void ZSortable::Fields(engine::FieldVisitor& v, ZSortable& self) {
    v("yOffset", self.yOffset);
    v("_layer", self._layer);
    // A layer outside the six would never be placed by the sorter: refuse it at load.
    if (v.reading() && !IsValidZSortingLayer(static_cast<int>(self._layer)))
        v.Fail("_layer", "expected a layer from 0 to " + std::to_string(kZSortingLayerCount - 1));
}

}  // namespace game
