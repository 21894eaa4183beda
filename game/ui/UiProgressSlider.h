#pragma once
// The level-progress bar seen by the task manager's view: an interface slider. The slider is
// the authored one, else the one on this object.
//   { "type": "UiProgressSlider", "fields": { "_slider": {"ref": 7, "component": "Slider"} } }
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/core/orders/IProgressSlider.h"

namespace engine {
class Slider;
}

namespace game {

class UiProgressSlider : public engine::Component, public IProgressSlider {
public:
    void SetValue(float value) override;

    static void Fields(engine::FieldVisitor& v, UiProgressSlider& self);

private:
    engine::Slider* Target();

    engine::Slider* _slider = nullptr;
};

}  // namespace game
