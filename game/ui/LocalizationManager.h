#pragma once
// The localisation table and the current language, shared by the whole process: every text the
// player reads is looked up here by its id. The table is installed once (LocalizationHandler
// loads it); the language comes from the saved choice or, until the player picks one, from the
// device's language.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "game/ui/ELocalization.h"

namespace engine {
class DeviceLocale;
class KeyValueStore;
}  // namespace engine

namespace game {

class LocalizationManager {
public:
    // id -> texts in ELocalization order (index 0 English, index 1 Russian).
    using Table = std::map<std::string, std::vector<std::string>, std::less<>>;

    static constexpr const char* _localizationPrefName = "localization";

    LocalizationManager() = delete;

    // The installed table; nothing until SetLocalizations has run.
    static const std::optional<Table>& localizations() { return _localizations; }
    static ELocalization currLocalization() { return _currLocalization; }

    // Raised after the language has changed.
    static engine::Event<> OnLocalizationChanged;

    // The text of `id` in the current language. An id the table lacks, or an entry without a
    // text for the language, is a fault of the table: the id itself is returned, so the screen
    // shows what is missing, and a warning naming it is logged once per id and language.
    static std::string GetLocalized(std::string_view id);

    // Installs the table (replacing any earlier one).
    static void SetLocalizations(Table table);

    // Sets the current language from the saved choice or, when there is none, from the device:
    // Russian for a Russian or Belarusian device, English otherwise. Writes nothing and raises
    // nothing. A saved number that is no language is ignored with a warning.
    static void LoadLocalization(const engine::KeyValueStore& store, const engine::DeviceLocale& locale);

    // Changes the language, saves the choice and raises OnLocalizationChanged; setting the
    // language that is already current does neither. A value outside the enumeration is
    // ignored with a warning.
    static void SetLocalization(ELocalization language, engine::KeyValueStore& store);

    // The first-launch language for a device language code ("ru", "de", ...).
    static ELocalization DefaultForDeviceLanguage(std::string_view deviceLanguage);

    // Forgets the table and goes back to English. The game keeps both for the whole run; tests
    // use this to start from a fresh process state.
    static void Reset();

private:
    static std::optional<Table> _localizations;
    static ELocalization _currLocalization;
    // "<language>:<id>" of the lookups already reported, so a missing text warns only once.
    static std::set<std::string, std::less<>> _reportedMissing;
};

}  // namespace game
