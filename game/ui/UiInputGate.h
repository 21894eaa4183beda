#pragma once
// Keeps taps on interface widgets away from the restaurant: gives the input handler the event
// system's test of whether the pointer is over a widget. The handler is the authored one, else
// the scene's.
//   { "type": "UiInputGate", "fields": { "_inputHandler": {"ref": 5, "component": "InputHandler"} } }
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace game {

class InputHandler;

class UiInputGate : public engine::Component {
public:
    static void Fields(engine::FieldVisitor& v, UiInputGate& self);

protected:
    void Awake() override;

private:
    InputHandler* _inputHandler = nullptr;
};

}  // namespace game
