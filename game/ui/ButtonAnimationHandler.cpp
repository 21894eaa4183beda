#include "game/ui/ButtonAnimationHandler.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

REGISTER_COMPONENT(ButtonAnimationHandler, engine::Component);

void ButtonAnimationHandler::Fields(engine::FieldVisitor& v, ButtonAnimationHandler& self) {
    v("_button", self._button);
    v("_curve", self._curve);
}

void ButtonAnimationHandler::Awake() {
    if (!_button) _button = GetComponent<engine::Button>();
}

void ButtonAnimationHandler::Start() {
    _basicAnimations.emplace(*this);
    if (_button && !_pointerDown.Connected()) {
        _pointerDown = _button->OnPointerDown.Connect(this, &ButtonAnimationHandler::OnPointerDown);
        _pointerUp = _button->OnPointerUp.Connect(this, &ButtonAnimationHandler::OnPointerUp);
    }
}

void ButtonAnimationHandler::OnPointerDown() {
    if (!_button || !_button->IsInteractable()) return;
    _pressedLook = true;
    Play(false);
}

void ButtonAnimationHandler::OnPointerUp() {
    // A button that became unusable while held still springs back: otherwise it would stay
    // pressed-in until its next press.
    if (!_button || (!_button->IsInteractable() && !_pressedLook)) return;
    _pressedLook = false;
    Play(true);
}

void ButtonAnimationHandler::Play(bool flip) {
    if (!_basicAnimations) return;
    StopAllRoutines();
    _animated = true;
    _basicAnimations->AnimateScale(_button->transform(), _curve, flip, 1.0f);
}

void ButtonAnimationHandler::OnDisable() {
    // Switched off mid-animation (a click that closes the button's window), the routine stops
    // where it is: put the button back at rest so it does not come back pressed-in.
    if (!_animated || !_button || _curve.empty()) return;
    _animated = false;
    const float rest = _curve.keys().front().value;
    _button->transform().localScale = {rest, rest, rest};
    _pressedLook = false;
}

}  // namespace game
