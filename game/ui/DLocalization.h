#pragma once
// The localisation table asset (Configs/Localization/Localization.json):
//   { "items": [ { "id": "level", "localizations": ["Level", "Уровень"] }, ... ] }
// Texts are in ELocalization order. Tags such as "{level}" inside a text are replaced by the
// code that shows it.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game/ui/LocalizationItem.h"
#include "game/ui/LocalizationManager.h"

namespace game {

class DLocalization {
public:
    std::vector<LocalizationItem> items;

    // Reads the asset. A malformed entry or an id listed twice throws engine::ResourceError
    // naming the file and the entry: a table with such faults is never installed. An entry
    // without a text for every language is kept (its lookups fall back to the id) and logged.
    static DLocalization FromJson(const nlohmann::json& json, const std::string& path);

    // id -> texts, as LocalizationManager::SetLocalizations takes it.
    LocalizationManager::Table ToMap() const;
};

}  // namespace game
