/*
 * Prepares the language state when a scene object wakes, then passes language switches from
 * buttons on to LocalizationManager. Awake works in order: table, current language, amount
 * notation. The table lives in the manager's static state, so later handlers find it there and
 * skip the load.
 */
#include "game/ui/LocalizationHandler.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/common/AmountNotation.h"
#include "game/config/ConfigSetter.h"
#include "game/ui/DLocalization.h"
#include "game/ui/LocalizationManager.h"

namespace game {

REGISTER_COMPONENT(LocalizationHandler, engine::Component);

void LocalizationHandler::Fields(engine::FieldVisitor& v, LocalizationHandler&) {
    // The cast picks the overload that takes a number; the one without an argument is reached
    // through ToggleLocalization, whose name is unique.
    v.method("ChangeLocalization",
             static_cast<void (LocalizationHandler::*)(int)>(&LocalizationHandler::ChangeLocalization));
    v.method("ToggleLocalization", &LocalizationHandler::ToggleLocalization);
}

std::string LocalizationHandler::LocalizationAssetPath(engine::ResourceStore& resources) {
    const DConfig& config = ConfigSetter::config(resources);
    return config.pathToLocalization() + "/" + config.localizationAssetName();
}

void LocalizationHandler::Awake() {
    if (!LocalizationManager::localizations()) {
        // A table that cannot be read leaves the game running with the ids on screen; the next
        // handler tries again. The error names the file and the faulty entry.
        try {
            // Building the path reads the main configuration, so it stays inside the try: a
            // failure there is logged like an unreadable table. SetLocalizations is then not
            // reached and the table stays unset.
            auto& resources = engine().resources();
            const auto table = resources.LoadAsset<DLocalization>(LocalizationAssetPath(resources));
            LocalizationManager::SetLocalizations(table->ToMap());
        } catch (const engine::ResourceError& error) {
            engine::Log::Error(std::string("Localisation table not loaded: ") + error.what());
        }
    }
    // Runs for every handler, even when the table was already there or failed to load.
    LocalizationManager::LoadLocalization(engine().store(), engine().locale());
    // Amounts take the player's notation and the language's short words from here on.
    AmountNotation::SetWordSource(&LocalizationManager::GetLocalized);
    AmountNotation::Load(engine().store());
}

void LocalizationHandler::ChangeLocalization(int id) {
    // The number comes from scene data, so it is checked before it is used as a language.
    const auto language = LocalizationFromInt(id);
    if (!language) {
        engine::Log::Warning("LocalizationHandler.ChangeLocalization: " + std::to_string(id) +
                             " is no language (0 English, 1 Russian)");
        return;
    }
    LocalizationManager::SetLocalization(*language, engine().store());
}

void LocalizationHandler::ChangeLocalization() {
    LocalizationManager::SetLocalization(
        LocalizationManager::currLocalization() == ELocalization::en ? ELocalization::ru : ELocalization::en,
        engine().store());
}

}  // namespace game
