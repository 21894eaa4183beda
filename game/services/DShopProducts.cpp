/*
 * Reads the shop's two pack lists from JSON. Each pack is checked on its own while it is read: its
 * id, then its rewards. The ids are compared with one another only once both lists are complete.
 */
#include "game/services/DShopProducts.h"

#include <algorithm>
#include <set>

#include "game/config/ConfigReader.h"

namespace game {
namespace {

// Compares plain ASCII ranges, so the answer does not depend on the locale and accented letters
// are refused.
bool IsIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

Reward ReadReward(const ConfigReader& reader) {
    reader.CheckKnownFields({"type", "amount"});
    Reward reward;
    reader.RequireEnum("type", reward.type);
    reader.Require("amount", reward.amount);
    if (!(reward.amount > 0.0f)) reader.Fail(reader.PathOf("amount"), "a pack's reward must give something");
    return reward;
}

ShopProductPack ReadPack(const ConfigReader& reader) {
    reader.CheckKnownFields({"id", "products"});
    ShopProductPack pack;
    reader.Require("id", pack.id);
    // all_of is true for an empty range, so the empty id needs its own test.
    if (pack.id.empty() || !std::all_of(pack.id.begin(), pack.id.end(), IsIdCharacter))
        reader.Fail(reader.PathOf("id"), "\"" + pack.id + "\" is no product id (letters, digits, '.', '_' and '-')");
    if (!reader.Has("products")) reader.Fail(reader.PathOf("products"), "missing");
    reader.ReadRecords<Reward>("products", pack.products, ReadReward);
    if (pack.products.empty()) reader.Fail(reader.PathOf("products"), "a pack needs at least one reward");
    return pack;
}

}  // namespace

DShopProducts DShopProducts::FromJson(const nlohmann::json& json, const std::string& path) {
    const ConfigReader top(json, path);
    top.CheckKnownFields({"consumable", "nonConsumable"});
    DShopProducts table;
    top.ReadRecords<ShopProductPack>("consumable", table.consumable, ReadPack);
    top.ReadRecords<ShopProductPack>("nonConsumable", table.nonConsumable, ReadPack);
    // One set serves both lists: an id in consumable[0] and again in nonConsumable[2] is reported
    // at nonConsumable[2].id, the later place.
    std::set<std::string, std::less<>> ids;
    auto checkIds = [&](const std::vector<ShopProductPack>& packs, const char* list) {
        for (std::size_t i = 0; i < packs.size(); ++i)
            if (!ids.insert(packs[i].id).second)
                top.Fail(std::string(list) + "[" + std::to_string(i) + "].id",
                         "the id \"" + packs[i].id + "\" is listed twice");
    };
    checkIds(table.consumable, "consumable");
    checkIds(table.nonConsumable, "nonConsumable");
    return table;
}

}  // namespace game
