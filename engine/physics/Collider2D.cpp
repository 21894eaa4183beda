/*
 * Holds what collider shapes share: the offset field and the test of whether queries may hit them.
 */
#include "engine/physics/Collider2D.h"

#include <array>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

REGISTER_COMPONENT(Collider2D, Component);

void Collider2D::Fields(FieldVisitor& v, Collider2D& self) {
    std::array<float, 2> offset{self._offset.x, self._offset.y};
    v("offset", offset);
    // Copied back only when reading, since the same function also serves writing.
    if (v.reading()) self._offset = {offset[0], offset[1]};
}

bool Collider2D::Hittable() const { return enabled() && gameObject().activeInHierarchy() && !gameObject().destroyed(); }

}  // namespace engine
