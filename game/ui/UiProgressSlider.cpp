/*
 * Passes progress values to a slider, found on first use if none was authored.
 */
#include "game/ui/UiProgressSlider.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"

namespace game {

REGISTER_COMPONENT(UiProgressSlider, engine::Component);

void UiProgressSlider::Fields(engine::FieldVisitor& v, UiProgressSlider& self) { v("_slider", self._slider); }

void UiProgressSlider::SetValue(float value) {
    if (engine::Slider* slider = Target()) slider->setValue(value);
}

// A slider found here is kept for later calls. A failed search is repeated, with its warning, on
// the next SetValue, whose value is dropped.
engine::Slider* UiProgressSlider::Target() {
    if (!_slider) _slider = GetComponent<engine::Slider>();
    if (!_slider)
        engine::Log::Warning("UiProgressSlider on '" + gameObject().name() + "': no Slider to show the progress on");
    return _slider;
}

}  // namespace game
