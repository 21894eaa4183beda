/*
 * Holds the table and the current language as static state and answers text lookups from them. The
 * language is an index into each table entry, so the order of the texts must match ELocalization.
 * Loading sets the language silently, while a player's choice is also saved and announced to the
 * subscribed elements.
 */
#include "game/ui/LocalizationManager.h"

#include <utility>

#include "engine/core/DeviceLocale.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "game/common/SavedValues.h"

namespace game {

engine::Event<> LocalizationManager::OnLocalizationChanged;
std::optional<LocalizationManager::Table> LocalizationManager::_localizations;
ELocalization LocalizationManager::_currLocalization = ELocalization::en;
std::set<std::string, std::less<>> LocalizationManager::_reportedMissing;

std::string LocalizationManager::GetLocalized(std::string_view id) {
    const auto index = static_cast<std::size_t>(_currLocalization);
    if (_localizations) {
        // The size check covers entries with too few texts: with one text, English (0) is found,
        // but Russian (1) falls through to the id.
        if (auto entry = _localizations->find(id); entry != _localizations->end() && index < entry->second.size())
            return entry->second[index];
    }
    std::string key = std::string(ToString(_currLocalization)) + ":" + std::string(id);
    // The insert succeeds only for a new key, so repeated lookups of the same missing text stay
    // quiet.
    if (_reportedMissing.insert(std::move(key)).second) {
        if (!_localizations)
            engine::Log::Warning("Localisation: no table is loaded; showing the id '" + std::string(id) + "'");
        else
            engine::Log::Warning("Localisation: no " + std::string(ToString(_currLocalization)) + " text for '" +
                                 std::string(id) + "'; showing the id");
    }
    return std::string(id);
}

void LocalizationManager::SetLocalizations(Table table) {
    _localizations = std::move(table);
    // Gaps in the earlier table say nothing about this one, so warnings start afresh.
    _reportedMissing.clear();
}

ELocalization LocalizationManager::DefaultForDeviceLanguage(std::string_view deviceLanguage) {
    return deviceLanguage == "ru" || deviceLanguage == "be" ? ELocalization::ru : ELocalization::en;
}

void LocalizationManager::LoadLocalization(const engine::KeyValueStore& store, const engine::DeviceLocale& locale) {
    // No saved language, or a number that is none, gives the device's language.
    const ELocalization fallback = DefaultForDeviceLanguage(locale.language());
    // The accepted range ends at kLocalizationCount - 1, which is 1 for two languages.
    const int saved =
        SavedValues::ReadInt(store, _localizationPrefName, static_cast<int>(fallback), 0, kLocalizationCount - 1);
    _currLocalization = LocalizationFromInt(saved).value_or(fallback);
}

void LocalizationManager::SetLocalization(ELocalization language, engine::KeyValueStore& store) {
    if (!LocalizationFromInt(static_cast<int>(language))) {
        engine::Log::Warning("Localisation: " + std::to_string(static_cast<int>(language)) +
                             " is no language; the language stays as it is");
        return;
    }
    if (language == _currLocalization) return;
    _currLocalization = language;
    store.SetInt(_localizationPrefName, static_cast<int>(language));
    // Raised last, because listeners look up their texts at once and must find the new language
    // current.
    OnLocalizationChanged.Invoke();
}

void LocalizationManager::Reset() {
    // Subscriptions to OnLocalizationChanged and the saved choice are left untouched.
    _localizations.reset();
    _currLocalization = ELocalization::en;
    _reportedMissing.clear();
}

}  // namespace game
