#pragma once
// The daily reward cycle of a restaurant (Configs/DailyRewards/<scene>.json), one reward per day:
//   { "productsForEachDay": [ { "type": "coins", "amount": 50 }, { "type": "diamonds", "amount": 2 }, ... ] }
// "consolationCurrency" ("coins"/"gems") and "consolationAmount" may be given too. Types are
// written by name or number.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/services/Reward.h"

namespace game {

class DDailyRewards {
public:
    std::vector<Reward> productsForEachDay;

    // Reads the table; every fault throws engine::ResourceError naming the file and the field.
    // The cycle needs at least one day, and every amount is positive: a reward of nothing
    // would still take the day.
    static DDailyRewards FromJson(const nlohmann::json& json, const std::string& path);
};

}  // namespace game
