#pragma once
// One reward: what it gives and how much. The consolation fields are part of the record as
// tables write it; nothing in the game reads them.
#include "game/common/ECurrencyType.h"
#include "game/services/ERewardType.h"

namespace game {

struct Reward {
    ERewardType type = ERewardType::coins;
    float amount = 0.0f;
    ECurrencyType consolationCurrency = ECurrencyType::coins;
    float consolationAmount = 0.0f;
};

}  // namespace game
