/*
 * Recolours a slider's fill from a gradient whenever the slider reports a new value.
 */
#include "game/ui/SliderColorChanger.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace game {

REGISTER_COMPONENT(SliderColorChanger, engine::Component);

void SliderColorChanger::Fields(engine::FieldVisitor& v, SliderColorChanger& self) {
    v("_slider", self._slider);
    v("_gradient", self._gradient);
}

void SliderColorChanger::Start() {
    // The slider is read once, here; a second run keeps the existing connection.
    if (!_slider || _valueChanged.Connected()) return;
    if (engine::RectTransform* fill = _slider->fillRect()) _fill = fill->GetComponent<engine::Graphic>();
    _valueChanged = _slider->onValueChanged.Connect(this, &SliderColorChanger::OnSliderValueChanged);
}

void SliderColorChanger::OnSliderValueChanged(float value) {
    // The slider's value is the gradient position as it stands, so keys at 0 and 1 span a slider
    // running from 0 to 1.
    if (_fill) _fill->setColor(_gradient.Evaluate(value));
}

}  // namespace game
