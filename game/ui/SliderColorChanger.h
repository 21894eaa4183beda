#pragma once
// Colours a slider's fill by a gradient at the slider's value, from the first change of the
// value on; until then the fill keeps its authored colour.
//   { "type": "SliderColorChanger", "fields": { "_slider": {"ref": 9, "component": "Slider"},
//       "_gradient": { "colorKeys": [[0, "#E04A3A"], [1, "#5DBB63"]] } } }
#include "engine/animation/Gradient.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {
class Graphic;
class Slider;
}  // namespace engine

namespace game {

class SliderColorChanger : public engine::Component {
public:
    static void Fields(engine::FieldVisitor& v, SliderColorChanger& self);

    void OnSliderValueChanged(float value);
    // Before it starts.
    void setSlider(engine::Slider* slider) { _slider = slider; }

protected:
    void Start() override;

private:
    engine::Slider* _slider = nullptr;
    engine::Gradient _gradient;
    engine::Graphic* _fill = nullptr;
    engine::Subscription _valueChanged;
};

}  // namespace game
