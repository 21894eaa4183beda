/*
 * Turns a whole key-value store into text and back, refusing a bad text before the target store is
 * touched. An import runs in a fixed order: the text is parsed, each entry whose key has a rule is
 * put in an in-memory store and read back through the checked reads, the caller's playable test
 * sees a full copy, a backup is made, and one transaction replaces everything. RuleFor picks a
 * Rule by key and Check applies it. Refusals travel as SaveText::Error, and no state is kept
 * between calls.
 */
#include "game/app/SaveTransfer.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <variant>

#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "game/app/Loading.h"
#include "game/common/ECurrencyType.h"
#include "game/common/EResourceType.h"
#include "game/common/PackedDateTime.h"
#include "game/common/SavedValues.h"
#include "game/core/orders/ClientsController.h"
#include "game/core/orders/TaskManager.h"
#include "game/core/orders/WorkersController.h"
#include "game/core/stations/EFactoryStatus.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/economy/CurrencyController.h"
#include "game/ui/AudioController.h"
#include "game/ui/ELocalization.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/SettingsWindow.h"
#include "game/upgrades/AffectorsHandler.h"
#include "game/upgrades/PersistentBoostersHandler.h"

namespace game {
namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();
// Counts of workers and customers: far above what any restaurant hires.
constexpr int kMaxCount = 10'000;

// A kind selects both the stored type that TypeOf demands and the branch of Check that runs. Only
// Int and Float take their bounds from the Rule; the other kinds have their limits in Check
// itself.
enum class Kind { Int, Float, Multiplier, PriceMultiplier, Amount, Date, Scene, Flags, BoosterLevels };

// The helpers below fill this by position, so the member order matters: kind, min, max, low, high.
// FloatIn passes 0 for min and max only to reach low and high.
struct Rule {
    Kind kind = Kind::Int;
    int min = 0;
    int max = kMaxInt;
    float low = 0.0f;
    float high = 0.0f;
};

Rule IntIn(int min, int max) { return {Kind::Int, min, max}; }
Rule FloatIn(float low, float high) { return {Kind::Float, 0, 0, low, high}; }
Rule Of(Kind kind) { return {kind}; }

// The rule of a per-item key ("coffee_factory_level", "coffee_stars.x"), if `key` is one.
std::optional<Rule> ItemRule(std::string_view key) {
    // Splits at the first underscore, so the postfix may hold underscores of its own:
    // "coffee_factory_level" gives the item "coffee" and the postfix "factory_level". An item that
    // ResourceTypeFromName does not know yields no rule.
    const std::size_t underscore = key.find('_');
    if (underscore == std::string_view::npos || !ResourceTypeFromName(key.substr(0, underscore))) return std::nullopt;
    std::string_view postfix = key.substr(underscore + 1);
    // Paired values are kept under two keys ending in ".x" and ".y". The ending is cut before the
    // comparison, so "coffee_stars.x" is matched as "stars"; a pair ending on another postfix
    // gives no rule.
    const bool pair = postfix.ends_with(".x") || postfix.ends_with(".y");
    if (pair) postfix.remove_suffix(2);
    if (pair) {
        if (postfix == FactoryHandler::_starsPrefNamePostfix || postfix == FactoryHandler::_starStepsPrefNamePostfix)
            return IntIn(0, kMaxInt);
        return std::nullopt;
    }
    if (postfix == FactoryHandler::_levelPrefNamePostfix || postfix == FactoryHandler::_openedFactoriesPrefNamePostfix)
        return IntIn(0, kMaxInt);
    if (postfix == FactoryHandler::_statusPrefNamePostfix)
        return IntIn(static_cast<int>(EFactoryStatus::unavaliable), static_cast<int>(EFactoryStatus::working));
    if (postfix == FactoryHandler::_productionTimeMultiplierPrefNamePostfix) return Of(Kind::Multiplier);
    if (postfix == FactoryHandler::_resourcePriceMultiplierPrefNamePostfix) return Of(Kind::PriceMultiplier);
    if (postfix == FactoryHandler::_lastClearIncomePrefNamePostfix ||
        postfix == FactoryHandler::_upgradePricePrefNamePostfix)
        return Of(Kind::Amount);
    return std::nullopt;
}

// Fixed keys are tried first, then currencies, then per-item keys, and the first match wins. An
// empty result makes CheckValues accept the entry as it is, so a newly saved key stays unchecked
// until it gets a line here.
std::optional<Rule> RuleFor(std::string_view key) {
    if (key == Loading::_scenePrefName) return Of(Kind::Scene);
    if (key == Loading::_installationTimePrefName || key == CurrencyController::_quitTimePrefName ||
        key == "daily_reward_time" || key == "nextNotification")
        return Of(Kind::Date);
    if (key == TaskManager::_lastOrderIdPrefName || key == "daily_reward_id" || key == "tutorial_step")
        return IntIn(0, kMaxInt);
    if (key == WorkersController::_chefCountPrefName || key == WorkersController::_waiterCountPrefName ||
        key == ClientsController::_maxClientsPrefName || key == FactoriesController::_maxLevelFactoriesCountPrefName)
        return IntIn(0, kMaxCount);
    if (key == WorkersController::_chefsMovingSpeedMultiplierPrefName ||
        key == WorkersController::_waitersMovingSpeedMultiplierPrefName ||
        key == ClientsController::_movingSpeedMultiplierPrefName)
        return Of(Kind::Multiplier);
    if (key == FactoriesController::_updateProgressStepPrefName) return FloatIn(0.0f, 1.0f);
    // A level's progress may end a rounding step above 1.
    if (key == FactoriesController::_updateProgressPrefName) return FloatIn(0.0f, 1.001f);
    // The setting is an index counted from 0, so the highest valid one is the count less 1: with 2
    // languages, 0 to 1.
    if (key == LocalizationManager::_localizationPrefName) return IntIn(0, kLocalizationCount - 1);
    if (key == AudioController::_musicPrefName || key == AudioController::_soundPrefName ||
        key == SettingsWindow::_vibrationPrefName || key == SettingsWindow::_resolutionPrefName)
        return IntIn(0, 1);
    if (key == AffectorsHandler::_affectorIndexesInfoPrefName) return Of(Kind::Flags);
    if (key == PersistentBoostersHandler::_persistentBostersInfo) return Of(Kind::BoosterLevels);
    // The keys come from PrefName, so a type added to kAllCurrencyTypes is checked without a line
    // of its own here.
    for (const ECurrencyType type : kAllCurrencyTypes)
        if (key == CurrencyController::PrefName(type)) return Of(Kind::Amount);
    return ItemRule(key);
}

// The results are positions in the KeyValueStore::Value variant, compared with value.index(): 0
// for int, 1 for float, 2 for string. A change in the variant's order must be followed here and in
// TypeName. A new text kind falls into the default, but a new numeric kind needs its own case.
std::size_t TypeOf(Kind kind) {
    switch (kind) {
        case Kind::Int: return 0;
        case Kind::Float:
        case Kind::Multiplier:
        case Kind::PriceMultiplier: return 1;
        default: return 2;
    }
}

const char* TypeName(std::size_t index) {
    switch (index) {
        case 0: return "a whole number";
        case 1: return "a number";
        default: return "a text";
    }
}

// Takes "Level " and one to four digits with no leading zero: "Level 0" and "Level 12" pass,
// "Level 07", "Level " and "Level 12345" do not. Only the form is tested, not whether such a scene
// exists.
bool IsRestaurantScene(std::string_view name) {
    constexpr std::string_view kLevel = "Level ";
    if (!name.starts_with(kLevel)) return false;
    const std::string_view number = name.substr(kLevel.size());
    return !number.empty() && number.size() <= 4 && number.find_first_not_of("0123456789") == std::string_view::npos &&
           (number == "0" || number.front() != '0');
}

// Empty pieces are allowed, so an empty text and extra spaces pass. "1 0 " splits into "1", "0"
// and an empty last piece, and is accepted.
bool IsFlagList(std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without another space find returns npos, and min turns that into the end of the text.
        // The last piece is then still read, and start moves past size(), which ends the loop.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        if (!piece.empty() && piece != "0" && piece != "1") return false;
    }
    return true;
}

std::string Shown(const engine::KeyValueStore::Value& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        char buffer[32];
        // Nine significant digits tell any two floats apart, so a value just outside its range is
        // not shown as if it lay on the bound.
        std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(*f));
        return buffer;
    }
    return SavedValues::QuotedText(std::get<std::string>(value));
}

// `expected` completes the sentence "... is not ...", so callers pass a phrase such as "an
// amount". As this never returns, Check may use what it tested right after the call.
[[noreturn]] void Refuse(std::string_view key, const engine::KeyValueStore::Value& value, std::string_view expected) {
    throw SaveText::Error("The saved game's " + SavedValues::QuotedText(key) + " = " + Shown(value) + " is not " +
                          std::string(expected) + ".");
}

// The entry must already be in `store` under `key`: the number and amount reads fetch it from
// there, while `value` serves the type test, the text forms and the message.
void Check(const engine::KeyValueStore& store, const std::string& key, const engine::KeyValueStore::Value& value,
           const Rule& rule) {
    // This test comes first because the text kinds below dereference `text`, which is null for a
    // number.
    if (value.index() != TypeOf(rule.kind))
        Refuse(key, value, std::string(TypeName(TypeOf(rule.kind))) + " as the game keeps it");
    const std::string* text = std::get_if<std::string>(&value);
    switch (rule.kind) {
        case Kind::Int:
            if (!SavedValues::TryReadInt(store, key, rule.min, rule.max))
                Refuse(key, value, "within " + std::to_string(rule.min) + " to " + std::to_string(rule.max));
            return;
        case Kind::Float:
            if (!SavedValues::TryReadFloat(store, key, rule.low, rule.high))
                Refuse(key, value, "a number within its range");
            return;
        case Kind::Multiplier: {
            const float limit = SavedValues::kMultiplierLimit;
            // The range is even on both sides as a factor: a limit of 100 would allow 0.01 to 100.
            // Zero and negative factors fall below it.
            if (!SavedValues::TryReadFloat(store, key, 1.0f / limit, limit))
                Refuse(key, value, "a multiplier the game can reach");
            return;
        }
        case Kind::PriceMultiplier:
            // Each star doubles an item's price: the bound grows with stars the level settings hold.
            if (!SavedValues::TryReadFloat(store, key, 1.0f / SavedValues::kMultiplierLimit,
                                           std::numeric_limits<float>::max()))
                Refuse(key, value, "a positive multiplier");
            return;
        case Kind::Amount:
            // An empty amount keeps the configured value, as the game reads it.
            if (!text->empty() && !SavedValues::TryReadAmount(store, key)) Refuse(key, value, "an amount");
            return;
        case Kind::Date:
            if (!PackedDateTime::Parse(*text)) Refuse(key, value, "a packed date-time");
            return;
        case Kind::Scene:
            if (!IsRestaurantScene(*text)) Refuse(key, value, "a restaurant scene (\"Level N\")");
            return;
        case Kind::Flags:
            if (!IsFlagList(*text)) Refuse(key, value, "a list of 0/1 flags");
            return;
        case Kind::BoosterLevels: {
            // A list that parses can still hold a negative level, so the levels are tested on
            // their own, with their own message.
            const auto levels = PersistentBoostersHandler::ParseLevels(*text);
            if (!levels) Refuse(key, value, "a list of id=level pairs");
            for (const auto& [id, level] : *levels)
                if (level < 0) Refuse(key, value, "a list of id=level pairs with levels from 0");
            return;
        }
    }
}

// Writes with the setter of the type the value holds. The type must survive the copy, since the
// checked reads test it too.
void Put(engine::KeyValueStore& store, const std::string& key, const engine::KeyValueStore::Value& value) {
    if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    else if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    else store.SetString(key, std::get<std::string>(value));
}

}  // namespace

std::string SaveTransfer::Export(const engine::KeyValueStore& store) { return SaveText::Write(store.AllEntries()); }

// Stops at the first value that fails, in the order of `entries`. Each value is put in the copy
// just before its own check, so a rule must judge its value alone; a condition across several keys
// belongs in the playable test.
void SaveTransfer::CheckValues(const Entries& entries) {
    // The game's own checked reads, on a copy.
    engine::MemoryKeyValueStore copy;
    for (const auto& [key, value] : entries) {
        const auto rule = RuleFor(key);
        if (!rule) continue;
        Put(copy, key, value);
        Check(copy, key, value, *rule);
    }
}

SaveTransfer::Entries SaveTransfer::Read(std::string_view text) {
    Entries entries = SaveText::Read(text);
    CheckValues(entries);
    return entries;
}

// An empty `playable` skips the test. Otherwise the copy gets all entries, those without a rule
// included, so the test sees what the real store would hold after Replace. The reason returned is
// set into a sentence and should have no full stop of its own.
void SaveTransfer::CheckPlayable(const Entries& entries, const PlayableCheck& playable) {
    if (!playable) return;
    engine::MemoryKeyValueStore copy;
    Replace(copy, entries);
    if (const auto why = playable(copy)) throw SaveText::Error("The saved game cannot be played: " + *why + ".");
}

SaveTransfer::Imported SaveTransfer::Import(engine::KeyValueStore& store, std::string_view text, const Backup& backup,
                                            const PlayableCheck& playable) {
    // This is misuse by the caller and not a bad text, so it is a logic_error and not a
    // SaveText::Error.
    if (store.InTransaction()) throw std::logic_error("SaveTransfer::Import inside a transaction");
    const Entries entries = Read(text);
    CheckPlayable(entries, playable);
    // An empty save (a new device) has nothing to keep.
    std::filesystem::path made;
    if (store.Count() > 0) {
        // An empty `backup` function counts as a failed backup, so a store with entries is then
        // not replaced.
        const std::optional<std::filesystem::path> file = backup ? backup() : std::nullopt;
        if (!file) throw SaveText::Error("The current game could not be backed up, so it was not replaced.");
        made = *file;
    }
    Replace(store, entries);
    return {entries.size(), made};
}

void SaveTransfer::Replace(engine::KeyValueStore& store, const Entries& entries) {
    engine::KeyValueStore::Transaction transaction(store);
    // Deleting first keeps keys that are missing from `entries` from surviving out of the old
    // save. If a Put throws, Commit is not reached.
    store.DeleteAll();
    for (const auto& [key, value] : entries) Put(store, key, value);
    transaction.Commit();
}

}  // namespace game
