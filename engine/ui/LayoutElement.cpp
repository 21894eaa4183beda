/*
 * Hands the sizes, weights and ignore flag to a FieldVisitor under fixed names; layout groups read
 * the same values through the getters when they place children.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

REGISTER_COMPONENT(LayoutElement, Component);

void LayoutElement::Fields(FieldVisitor& v, LayoutElement& self) {
    v("_minWidth", self._minWidth);
    v("_preferredWidth", self._preferredWidth);
    v("_flexibleWidth", self._flexibleWidth);
    v("_minHeight", self._minHeight);
    v("_preferredHeight", self._preferredHeight);
    v("_flexibleHeight", self._flexibleHeight);
    v("_ignoreLayout", self._ignoreLayout);
}

}  // namespace engine
