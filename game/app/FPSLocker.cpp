/*
 * Passes `_target`, 60 unless the field visitor sets another value, to the engine's time on Awake.
 */
#include "game/app/FPSLocker.h"

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(FPSLocker, engine::Component);

void FPSLocker::Fields(engine::FieldVisitor& v, FPSLocker& self) { v("_target", self._target); }

void FPSLocker::Awake() { engine().time().setTargetFrameRate(_target); }

}  // namespace game
