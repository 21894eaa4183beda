/*
 * Forwards width queries and changes to a layout element, which Target looks up for each call.
 */
#include "game/ui/UiLayoutElement.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"

namespace game {

REGISTER_COMPONENT(UiLayoutElement, engine::Component);

void UiLayoutElement::Fields(engine::FieldVisitor& v, UiLayoutElement& self) {
    v("_layoutElement", self._layoutElement);
}

float UiLayoutElement::minWidth() const {
    const engine::LayoutElement* element = Target();
    return element ? element->minWidth() : -1.0f;
}

// Without an element the width is dropped, not kept for later.
void UiLayoutElement::setPreferredWidth(float width) {
    if (engine::LayoutElement* element = Target()) element->setPreferredWidth(width);
}

// The element found on this object is not stored, so one added later is picked up; while there is
// none, each call logs the warning again.
engine::LayoutElement* UiLayoutElement::Target() const {
    if (_layoutElement) return _layoutElement;
    engine::LayoutElement* own = GetComponent<engine::LayoutElement>();
    if (!own)
        engine::Log::Warning("UiLayoutElement on '" + gameObject().name() +
                             "': no LayoutElement to size (_layoutElement)");
    return own;
}

}  // namespace game
