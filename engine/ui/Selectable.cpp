/*
 * Works out whether a widget can be used and how it looks, on demand. Pointer handlers keep one
 * press flag. state() combines it with the widget's own switch, its activity and the canvas groups
 * above, and look() turns the result into a tint or sprite. As nothing derived is stored, a change
 * in a canvas group shows at the next call.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

REGISTER_COMPONENT(Selectable, Component);

void Selectable::Fields(FieldVisitor& v, Selectable& self) {
    v("_interactable", self._interactable);
    v("_targetGraphic", self._targetGraphic);
    v("_transition", self._transition);
    v("_normalColor", self._normalColor);
    v("_pressedColor", self._pressedColor);
    v("_disabledColor", self._disabledColor);
    v("_pressedSprite", self._pressedSprite);
    v("_disabledSprite", self._disabledSprite);
    v.method("SetInteractable", &Selectable::setInteractable);
}

void Selectable::setInteractable(bool on) {
    _interactable = on;
    // Forgets a held press, so switching back on before the release gives normal, not pressed.
    if (!on) _pressed = false;
}

bool Selectable::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

SelectionState Selectable::state() const {
    if (!IsInteractable()) return SelectionState::disabled;
    return _pressed ? SelectionState::pressed : SelectionState::normal;
}

Graphic* Selectable::targetGraphic() const { return _targetGraphic ? _targetGraphic : GetComponent<Graphic>(); }

Selectable::Look Selectable::look() const {
    const SelectionState s = state();
    switch (_transition) {
        case SelectableTransition::colorTint:
            return {s == SelectionState::disabled  ? _disabledColor
                    : s == SelectionState::pressed ? _pressedColor
                                                   : _normalColor,
                    {}};
        case SelectableTransition::spriteSwap:
            // The sprite is a view into this widget's own strings, so a Look must not outlive them
            // or a change to them.
            return {Color{}, s == SelectionState::disabled  ? std::string_view(_disabledSprite)
                             : s == SelectionState::pressed ? std::string_view(_pressedSprite)
                                                            : std::string_view()};
        case SelectableTransition::none: break;
    }
    return {};
}

void Selectable::HandlePointerDown(const PointerEvent&) {
    // Set before the event is raised, so listeners already see the pressed state.
    if (IsInteractable()) _pressed = true;
    OnPointerDown.Invoke();
}

void Selectable::HandlePointerUp(const PointerEvent&) {
    _pressed = false;
    OnPointerUp.Invoke();
}

// Without this, a press held while the widget is disabled could still show once it is enabled
// again.
void Selectable::OnDisable() { _pressed = false; }

}  // namespace engine
