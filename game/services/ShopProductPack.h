#pragma once
// A pack of the shop: the store's product id and what buying it gives, credited in this order.
#include <string>
#include <vector>

#include "game/services/Reward.h"

namespace game {

struct ShopProductPack {
    std::string id;
    std::vector<Reward> products;
};

}  // namespace game
