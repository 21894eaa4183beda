#pragma once
// Publishes the running restaurant's settings. Every restaurant scene has one; its task manager
// makes the settings current first thing when it is created, and they stop being current when
// the scene ends. Readers look currentSettings() up at the time of use.
//   { "type": "LevelSettingsProvider", "fields": { "_levelSettings": "Levels/Level 0" } }
#include <memory>

#include "engine/core/SessionValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/config/DLevelSettings.h"

namespace game {

class LevelSettingsProvider : public engine::Component {
public:
    static void Fields(engine::FieldVisitor& v, LevelSettingsProvider& self);

    // The settings of the running restaurant; null outside a restaurant.
    static const DLevelSettings* currentSettings() { return _currentSettings->get(); }

    // Makes this scene's settings current.
    void SetSettings();

    const std::shared_ptr<const DLevelSettings>& levelSettings() const { return _levelSettings; }
    void setLevelSettings(std::shared_ptr<const DLevelSettings> settings) { _levelSettings = std::move(settings); }

protected:
    void OnDestroy() override;

private:
    static inline engine::SessionValue<std::shared_ptr<const DLevelSettings>> _currentSettings;

    std::shared_ptr<const DLevelSettings> _levelSettings;
};

}  // namespace game
