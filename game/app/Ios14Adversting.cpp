/*
 * Writes log lines and does nothing else: a fixed message on Start, and the bare status number
 * whenever AuthorizationTrackingReceived is called, a method the field visitor knows by name.
 */
#include "game/app/Ios14Adversting.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(Ios14Adversting, engine::Component);

void Ios14Adversting::Fields(engine::FieldVisitor& v, Ios14Adversting&) {
    v.method("AuthorizationTrackingReceived", &Ios14Adversting::AuthorizationTrackingReceived);
}

void Ios14Adversting::Start() { engine::Log::Info(kNotCheckedMessage); }

void Ios14Adversting::AuthorizationTrackingReceived(int status) {
    engine::Log::Info("Tracking status received: " + std::to_string(status));
}

}  // namespace game
