#pragma once
// The one-shot upgrades table (Configs/Affectors/Affectors.json):
//   { "items": [ { "id": "coffee_time", "targetType": "factory", "affectorType": "time", "factor": 0.8,
//                  "price": { "_numeric": 60 }, "titleId": "affector_coffee_time_title",
//                  "bodyId": "affector_coffee_time_body", "_factoryResourceType": "coffee", "_isChef": true },
//                ... ] }
// Enumerations are written by name or by number; prices as amounts. `_factoryResourceType` is
// needed by `factory` upgrades only, `_isChef` (default true) by `workers` ones.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game/upgrades/Affector.h"

namespace game {

class DAffectors {
public:
    std::vector<Affector> items;

    // Reads the table; every fault throws engine::ResourceError naming the file and the field:
    // an id listed twice or empty, a negative price, a factor that is not finite and above zero
    // (a multiplier of 0 would stop a line, an increment below 1 would be paid for nothing).
    static DAffectors FromJson(const nlohmann::json& json, const std::string& path);
};

}  // namespace game
