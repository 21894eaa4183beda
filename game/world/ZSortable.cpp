#include "game/world/ZSortable.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace game {

REGISTER_COMPONENT(ZSortable, engine::Component);

float ZSortable::footLine() const { return gameObject().position().y - yOffset; }

void ZSortable::Fields(engine::FieldVisitor& v, ZSortable& self) {
    v("yOffset", self.yOffset);
    v("_layer", self._layer);
    // A layer outside the six would never be placed by the sorter: refuse it at load.
    if (v.reading() && !IsValidZSortingLayer(static_cast<int>(self._layer)))
        v.Fail("_layer", "expected a layer from 0 to " + std::to_string(kZSortingLayerCount - 1));
}

}  // namespace game
