/*
 * Judges a whole store and returns either nothing or one phrase on what is wrong with it. Check
 * names the keys and their bounds, and a Findings object reads them through the checked reads,
 * passes over keys that are not saved and gathers the failures, which Result turns into text. The
 * check goes on after a failure, which gives the count of bad keys and lets later bad values be
 * logged too. For wraps the same check as a callback. The store is only read.
 */
#include "game/app/SavedGameCheck.h"

#include <limits>
#include <string_view>
#include <vector>

#include "engine/resources/ResourceStore.h"
#include "engine/store/KeyValueStore.h"
#include "game/app/Loading.h"
#include "game/app/SceneController.h"
#include "game/common/ECurrencyType.h"
#include "game/common/EResourceType.h"
#include "game/common/SavedValues.h"
#include "game/core/orders/ClientsController.h"
#include "game/core/orders/TaskManager.h"
#include "game/core/orders/WorkersController.h"
#include "game/core/stations/EFactoryHandlerStatus.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/ui/AudioController.h"
#include "game/ui/LocalizationManager.h"

namespace game {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr float kFloatMax = std::numeric_limits<float>::max();
// The smallest positive float the reads take as a factor: a factor of 0 or below stops a line.
constexpr float kPositive = std::numeric_limits<float>::min();

// Only the prefix followed by digits gets as far as the resource lookup, so a name with slashes or
// dots is never made into a path. "Level 3" is looked up as "scenes/Level 3".
bool IsRestaurantScene(std::string_view name, const engine::ResourceStore& resources) {
    constexpr std::string_view prefix = SceneController::kLevelScenePrefix;
    if (!name.starts_with(prefix) || name.size() == prefix.size()) return false;
    for (char c : name.substr(prefix.size()))
        if (c < '0' || c > '9') return false;
    // A ResourceError from the lookup counts as a scene that does not exist, so the save fails its
    // check and the exception does not leave it.
    try {
        return resources.Exists("scenes/" + std::string(name));
    } catch (const engine::ResourceError&) {
        return false;
    }
}

// Gathers the failures of one run. It holds the store by reference and must not outlive it. The
// first key reported is the one the result names, so the order of the calls in Check decides which
// key that is.
class Findings {
public:
    explicit Findings(const engine::KeyValueStore& store) : _store(store) {}

    void Int(std::string_view key, int min, int max) {
        if (_store.HasKey(key) && !SavedValues::TryReadInt(_store, key, min, max)) Bad(key);
    }
    void Float(std::string_view key, float min, float max) {
        if (_store.HasKey(key) && !SavedValues::TryReadFloat(_store, key, min, max)) Bad(key);
    }
    // The read below has the fallback "x" because it is not empty: if the fallback comes back, the
    // value goes on to TryReadAmount and does not pass as an empty text.
    void Amount(std::string_view key) {
        if (!_store.HasKey(key)) return;
        // An empty text keeps the configured amount when read: the game may write it.
        if (_store.GetString(key, "x").empty()) return;
        if (!SavedValues::TryReadAmount(_store, key)) Bad(key);
    }
    void Bad(std::string_view key) {
        if (_bad.empty()) _first = key;
        _bad.emplace_back(key);
    }

    // With three bad keys the text names the first and ends in "(and 2 more)". It has no full
    // stop, since SaveTransfer::CheckPlayable sets it into a sentence.
    std::optional<std::string> Result() const {
        if (_bad.empty()) return std::nullopt;
        std::string text = "saved " + SavedValues::QuotedText(_first) + " is a value the game cannot have written";
        if (_bad.size() > 1) text += " (and " + std::to_string(_bad.size() - 1) + " more)";
        return text;
    }

private:
    const engine::KeyValueStore& _store;
    std::vector<std::string> _bad;
    std::string _first;
};

}  // namespace

std::optional<std::string> SavedGameCheck::Check(const engine::KeyValueStore& store,
                                                 const engine::ResourceStore& resources) {
    Findings findings(store);

    if (store.HasKey(Loading::_scenePrefName)) {
        // "Level N" of the game itself, or "Category/Level N" of a content bundle (its table is
        // checked when the loading screen reads it).
        const std::string scene = store.GetString(Loading::_scenePrefName, "/");
        // The fallback "/" cannot pass, as its slash is at 0 and the test asks for slash > 0.
        // "Level 3" has no slash and must exist as a scene; "Cafe/Level 3" needs exactly one
        // slash, some text before it and the level prefix after it.
        const std::size_t slash = scene.find('/');
        const bool ok =
            slash == std::string::npos
                ? IsRestaurantScene(scene, resources)
                : slash > 0 && scene.find('/', slash + 1) == std::string::npos &&
                      std::string_view(scene).substr(slash + 1).starts_with(SceneController::kLevelScenePrefix);
        if (!ok) {
            // The scene is read with a plain GetString, so its warning is logged here; the numbers
            // and amounts are left to the checked reads.
            SavedValues::WarnRejected(Loading::_scenePrefName, SavedValues::QuotedText(scene),
                                      "a restaurant scene of the game", "the save fails its check");
            findings.Bad(Loading::_scenePrefName);
        }
    }

    for (ECurrencyType type : {ECurrencyType::coins, ECurrencyType::gems})
        findings.Amount("currencies_" + std::string(ToString(type)));

    for (const char* key :
         {AudioController::_musicPrefName, AudioController::_soundPrefName, LocalizationManager::_localizationPrefName})
        findings.Int(key, 0, 1);

    // No upper limit is set beyond that of int, while the import rules in SaveTransfer stop the
    // worker and client counts at 10,000. A limit too strict here would cost the player a good
    // save at launch, as a backup would take its place.
    for (std::string_view key : {WorkersController::_chefCountPrefName, WorkersController::_waiterCountPrefName,
                                 ClientsController::_maxClientsPrefName, TaskManager::_lastOrderIdPrefName,
                                 FactoriesController::_maxLevelFactoriesCountPrefName})
        findings.Int(key, 0, kIntMax);
    for (std::string_view key :
         {WorkersController::_chefsMovingSpeedMultiplierPrefName,
          WorkersController::_waitersMovingSpeedMultiplierPrefName, ClientsController::_movingSpeedMultiplierPrefName})
        findings.Float(key, kPositive, kFloatMax);
    findings.Float(FactoriesController::_updateProgressStepPrefName, 0.0f, 1.0f);
    // As the controller reads it: a progress summed from float steps may end a little past 1.
    findings.Float(FactoriesController::_updateProgressPrefName, 0.0f, 1.001f);

    for (EResourceType type : kAllResourceTypes) {
        const std::string item(ToString(type));
        // Builds the key shape that ItemRule in SaveTransfer takes apart: item, underscore,
        // postfix and, for paired values, ".x" or ".y". The string returned lives until the
        // Findings call it is passed to has ended, so the string_view made from it stays valid
        // there.
        auto key = [&](std::string_view postfix, std::string_view pair = "") {
            return item + "_" + std::string(postfix) + std::string(pair);
        };
        findings.Int(key(FactoryHandler::_levelPrefNamePostfix), 0, kIntMax);
        for (std::string_view pair : {".x", ".y"}) {
            findings.Int(key(FactoryHandler::_starsPrefNamePostfix, pair), 0, kIntMax);
            findings.Int(key(FactoryHandler::_starStepsPrefNamePostfix, pair), 0, kIntMax);
        }
        findings.Int(key(FactoryHandler::_statusPrefNamePostfix), static_cast<int>(EFactoryHandlerStatus::unavaliable),
                     static_cast<int>(EFactoryHandlerStatus::opened));
        findings.Int(key(FactoryHandler::_openedFactoriesPrefNamePostfix), 0, kIntMax);
        findings.Float(key(FactoryHandler::_productionTimeMultiplierPrefNamePostfix), kPositive, kFloatMax);
        findings.Float(key(FactoryHandler::_resourcePriceMultiplierPrefNamePostfix), kPositive, kFloatMax);
        findings.Amount(key(FactoryHandler::_lastClearIncomePrefNamePostfix));
        findings.Amount(key(FactoryHandler::_upgradePricePrefNamePostfix));
    }
    return findings.Result();
}

// The callback holds nothing but the reference to the resources, so it can be run on one store
// after another.
engine::StoreBackups::ConsistencyCheck SavedGameCheck::For(const engine::ResourceStore& resources) {
    return [&resources](const engine::KeyValueStore& store) { return Check(store, resources); };
}

}  // namespace game
