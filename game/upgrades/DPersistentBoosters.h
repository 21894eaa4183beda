#pragma once
// The persistent boosters table (Configs/PersistentBoosters/PersistentBoosters.json):
//   { "items": [ { "id": "tip", "descriptionLocalizationId": "persistent_booster_tip_description",
//                  "targetType": "tip", "boosterType": "amount", "unlockLevel": 0,
//                  "levelsInfo": [ { "price": { "_numeric": 5 }, "value": 10 }, ... ] }, ... ] }
// Enumerations are written by name or by number; prices as amounts.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game/upgrades/PersistentBooster.h"

namespace game {

class DPersistentBoosters {
public:
    std::vector<PersistentBooster> items;

    // Reads the table; every fault throws engine::ResourceError naming the file and the field. An
    // id must be unique and free of spaces and '=' (the saved levels are written "id=level"
    // separated by spaces), and every booster needs at least one level.
    static DPersistentBoosters FromJson(const nlohmann::json& json, const std::string& path);
};

}  // namespace game
