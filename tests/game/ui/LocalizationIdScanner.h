#pragma once
// Finds the localisation ids that the game's code and data look up, so a test can check that the
// table holds a text for each of them in every language.
//
// Convention in game sources (game/**/*.h, game/**/*.cpp; comments are ignored):
//   1. a string literal passed straight to GetLocalized:           GetLocalized("max")
//   2. a constant whose name ends in LocalizationId, LocalizationIds, LocalizationKey or TextId,
//      initialised with string literals (every literal up to the ';' counts):
//        static constexpr const char* _goalTextLocalizationId = "movingout_window_expansion_goal";
//        static constexpr std::array kSomethingLocalizationIds = {"a", "b"};
//   3. a constant whose name ends in LocalizationKeyPrefix: the prefix joined with every item
//      type name (EResourceType), e.g. _resourceLocalizationKeyPrefix = "resource_" gives
//      resource_coffee, resource_hotDog, ...
// Ids built any other way at run time must come from data (below) or be listed as in rule 2.
//
// Convention in data (assets/**/*.json, except the table itself); empty texts are skipped:
//   - "_id" in the fields of a SimpleLocalizable component of a scene file;
//   - any field named titleId, bodyId (upgrades table), _restaurantName, _nextRestaurantName
//     (level settings), _currentBranch, _newBranch (moving-out window), or ending in
//     LocalizationId (descriptionLocalizationId of the boosters table, ...).
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/LocalizationManager.h"

namespace localization_test {

struct FoundId {
    std::string id;
    std::string where;  // "game/ui/X.cpp:12" or "assets/scenes/Level 0.json: objects[3].components[1]._id"
};

// The text with comments blanked out (string literals kept, line breaks kept).
std::string WithoutComments(std::string_view source);

std::vector<FoundId> ScanSource(std::string_view source, const std::string& file,
                                const std::vector<std::string>& itemNames);
std::vector<FoundId> ScanJson(const nlohmann::json& json, const std::string& file);

// Every id of the sources under <root>/game and the JSON files under <root>/assets (the table at
// `tablePath`, relative to the root, is left out).
std::vector<FoundId> ScanRepository(const std::filesystem::path& root, const std::string& tablePath,
                                    const std::vector<std::string>& itemNames);

// One line per id that lacks a non-empty text in some language, naming where it is used.
std::vector<std::string> MissingTexts(const game::LocalizationManager::Table& table, const std::vector<FoundId>& ids);

}  // namespace localization_test
