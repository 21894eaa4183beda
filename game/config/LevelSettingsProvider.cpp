#include "game/config/LevelSettingsProvider.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(LevelSettingsProvider, engine::Component);

void LevelSettingsProvider::Fields(engine::FieldVisitor& v, LevelSettingsProvider& self) {
    v("_levelSettings", self._levelSettings);
}

void LevelSettingsProvider::SetSettings() { _currentSettings = _levelSettings; }

void LevelSettingsProvider::OnDestroy() {
    // Only this scene's settings end with it: a provider outliving the next scene's start must
    // not clear the settings that scene made current.
    if (*_currentSettings == _levelSettings) _currentSettings = nullptr;
}

}  // namespace game
