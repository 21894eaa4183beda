/*
 * Reads the daily reward cycle from JSON, record by record in file order, so a reward's index in
 * the list is its day in the cycle.
 */
#include "game/services/DDailyRewards.h"

#include "game/config/ConfigReader.h"

namespace game {

namespace {

Reward ReadReward(const ConfigReader& reader) {
    reader.CheckKnownFields({"type", "amount", "consolationCurrency", "consolationAmount"});
    Reward reward;
    reader.RequireEnum("type", reward.type);
    reader.Require("amount", reward.amount);
    // Written as a negated comparison so that NaN is refused along with zero and negative amounts:
    // NaN > 0 is false.
    if (!(reward.amount > 0.0f)) reader.Fail(reader.PathOf("amount"), "a reward must give something");
    if (reader.Has("consolationCurrency")) reader.RequireEnum("consolationCurrency", reward.consolationCurrency);
    reader.Read("consolationAmount", reward.consolationAmount);
    return reward;
}

}  // namespace

DDailyRewards DDailyRewards::FromJson(const nlohmann::json& json, const std::string& path) {
    const ConfigReader top(json, path);
    top.CheckKnownFields({"productsForEachDay"});
    // Tested apart from the empty list below, so a table without the field is reported as missing.
    if (!top.Has("productsForEachDay")) top.Fail("productsForEachDay", "missing");
    DDailyRewards table;
    top.ReadRecords<Reward>("productsForEachDay", table.productsForEachDay, ReadReward);
    if (table.productsForEachDay.empty()) top.Fail("productsForEachDay", "the cycle needs at least one day");
    return table;
}

}  // namespace game
