/*
 * Keeps a number within a range and mirrors it in the anchors or fill amount of other elements.
 * Pointer input becomes a fraction of the travel area, then a value, and passes through Set(),
 * which clamps, stores, redraws and then notifies. Changes of range or rounding clamp and redraw
 * directly, without notifying. UpdateVisuals() reads the stored value, so it has to run after the
 * value is written.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace engine {

REGISTER_COMPONENT(Slider, Selectable);

void Slider::Fields(FieldVisitor& v, Slider& self) {
    v("_fillRect", self._fillRect);
    v("_handleRect", self._handleRect);
    v("_direction", self._direction);
    v("_minValue", self._minValue);
    v("_maxValue", self._maxValue);
    v("_wholeNumbers", self._wholeNumbers);
    v("_value", self._value);
    v("_onValueChanged", self._onValueChanged);
    v.method("SetValue", &Slider::setValue);
}

void Slider::Awake() {
    // A loaded value may lie outside the range; it is corrected here without raising the event.
    _value = Clamped(_value);
    UpdateVisuals();
}

void Slider::OnEnable() { UpdateVisuals(); }

float Slider::Clamped(float value) const {
    // The ends may be authored in either order, but std::clamp needs the lower one first.
    const float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
    // NaN would pass through std::clamp unchanged, so any value that is not finite, positive
    // infinity included, becomes the lower end.
    value = std::clamp(std::isfinite(value) ? value : lo, lo, hi);
    return _wholeNumbers ? std::round(value) : value;
}

void Slider::setValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
    const float next = Clamped(value);
    // Compared after clamping: in a range of 0 to 1, setting 5 while the value is 1 gives 1 again
    // and notifies nobody.
    const bool changed = next != _value;
    _value = next;
    UpdateVisuals();
    if (!changed || !notify) return;
    // Each action is copied, so the value filled in below stays out of the stored list and the
    // next change can supply its own.
    for (ConfiguredAction action : _onValueChanged) {
        if (std::holds_alternative<std::monostate>(action.argument)) action.argument = _value;
        action.Invoke();
    }
    onValueChanged.Invoke(_value);
}

void Slider::setRange(float minValue, float maxValue) {
    _minValue = minValue;
    _maxValue = maxValue;
    _value = Clamped(_value);
    UpdateVisuals();
}

void Slider::setWholeNumbers(bool on) {
    _wholeNumbers = on;
    // Turning rounding on can move the value, 2.6 to 3 say, and no event is raised for it.
    _value = Clamped(_value);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero below.
    if (_maxValue == _minValue) return 0.0f;
    // Also holds with the ends swapped: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float fraction) { setValue(_minValue + (_maxValue - _minValue) * fraction); }

void Slider::setDirection(SliderDirection d) {
    _direction = d;
    UpdateVisuals();
}

void Slider::setFillRect(RectTransform* fill) {
    _fillRect = fill;
    UpdateVisuals();
}

void Slider::setHandleRect(RectTransform* handle) {
    _handleRect = handle;
    UpdateVisuals();
}

bool Slider::horizontal() const {
    return _direction == SliderDirection::leftToRight || _direction == SliderDirection::rightToLeft;
}

bool Slider::reversed() const {
    return _direction == SliderDirection::rightToLeft || _direction == SliderDirection::topToBottom;
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    // Replaces one coordinate, so the anchors across the slider stay as authored.
    auto along = [axis](Vec2 v, float value) {
        if (axis == 0) v.x = value;
        else v.y = value;
        return v;
    };
    if (_fillRect) {
        auto* filled = _fillRect->GetComponent<UiImage>();
        if (filled && filled->type() == ImageType::filled) {
            filled->setFillAmount(t);
        } else if (reversed()) {
            // At t = 0.25 a reversed fill spans 0.75 to 1 of its parent, a forward one 0 to 0.25.
            _fillRect->setAnchors(along(_fillRect->anchorMin(), 1.0f - t), along(_fillRect->anchorMax(), 1.0f));
        } else {
            _fillRect->setAnchors(along(_fillRect->anchorMin(), 0.0f), along(_fillRect->anchorMax(), t));
        }
    }
    if (_handleRect) {
        const float at = reversed() ? 1.0f - t : t;
        _handleRect->setAnchors(along(_handleRect->anchorMin(), at), along(_handleRect->anchorMax(), at));
    }
}

void Slider::HandlePointerDown(const PointerEvent& e) {
    // The base goes first, as it sets the press flag that HandleDrag() relies on. Its listeners
    // may switch the slider off, so usability is checked again afterwards.
    Selectable::HandlePointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::HandleDrag(const PointerEvent& e) {
    // A press made while unusable never set the flag, so its drag stays without effect even if the
    // slider becomes usable midway.
    if (IsInteractable() && pressed()) SetFromPointer(e.position);
}

void Slider::SetFromPointer(Vec2 screen) {
    // The area the fill or handle moves in; the slider's own rectangle without either.
    const RectTransform* area = nullptr;
    // The handle's parent wins over the fill's; a part without a parent, or whose parent has no
    // RectTransform, is passed over.
    for (const RectTransform* part : {_handleRect, _fillRect})
        if (!area && part && part->gameObject().parent())
            area = part->gameObject().parent()->GetComponent<RectTransform>();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    const auto local = area->ScreenToLocal(screen);
    if (!local) return;
    const UiRect r = area->rect();
    const float length = horizontal() ? r.width : r.height;
    if (length <= 0.0f) return;
    // Measured from the rectangle's own edge, which need not be 0: with x = -100 and width 200, a
    // local x of -50 gives 0.25, or 0.75 once reversed.
    float t = horizontal() ? (local->x - r.x) / length : (local->y - r.y) / length;
    t = std::clamp(t, 0.0f, 1.0f);
    setNormalizedValue(reversed() ? 1.0f - t : t);
}

}  // namespace engine
