/*
 * Runs a button's two sets of handlers, the _onClick list before onClick, when a pointer click or
 * Click arrives while it is interactable.
 */
#include "engine/ui/Button.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

REGISTER_COMPONENT(Button, Selectable);

void Button::Fields(FieldVisitor& v, Button& self) {
    v("_onClick", self._onClick);
    v.method("Click", &Button::Click);
}

void Button::Click() {
    if (!IsInteractable()) return;
    InvokeAll(_onClick);
    onClick.Invoke();
}

void Button::HandlePointerClick(const PointerEvent&) { Click(); }

}  // namespace engine
