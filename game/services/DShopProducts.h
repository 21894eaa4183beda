#pragma once
// The shop's packs (Configs/Shop/ShopProducts.json), in two lists as the store sells them:
//   { "consumable": [ { "id": "bistro.coins.pile", "products": [ { "type": "coins", "amount": 5000 } ] }, ... ],
//     "nonConsumable": [ { "id": "bistro.starter", "products": [ ... ] } ] }
// A reward's type is written by name ("coins", "diamonds") or number.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game/services/ShopProductPack.h"

namespace game {

class DShopProducts {
public:
    std::vector<ShopProductPack> consumable;
    std::vector<ShopProductPack> nonConsumable;

    // Every fault throws engine::ResourceError naming the file and the field: a missing or
    // unknown field, a pack without rewards or with a reward of nothing, an id that is empty,
    // holds other than letters, digits, '.', '_' and '-' (ids go into saved keys), or is listed
    // twice in either list (a confirmed purchase is credited by its id alone).
    static DShopProducts FromJson(const nlohmann::json& json, const std::string& path);
};

}  // namespace game
