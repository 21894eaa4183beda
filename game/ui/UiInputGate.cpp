#include "game/ui/UiInputGate.h"

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "game/world/InputHandler.h"

namespace game {

REGISTER_COMPONENT(UiInputGate, engine::Component);

void UiInputGate::Fields(engine::FieldVisitor& v, UiInputGate& self) { v("_inputHandler", self._inputHandler); }

void UiInputGate::Awake() {
    if (!_inputHandler) _inputHandler = engine().FindObjectOfType<InputHandler>();
    if (!_inputHandler) return;
    // The test asks the engine only, so it stays sound whichever of the two goes first.
    engine::Engine& eng = engine();
    _inputHandler->setInterfaceHitTest(
        [&eng](engine::Vec2 screenPoint) { return engine::EventSystem::IsPointerOverUi(eng, screenPoint); });
}

}  // namespace game
