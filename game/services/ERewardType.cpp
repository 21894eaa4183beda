/*
 * Maps diamonds to the gems balance and any other value to coins.
 */
#include "game/services/ERewardType.h"

namespace game {

ECurrencyType CurrencyOf(ERewardType type) {
    return type == ERewardType::diamonds ? ECurrencyType::gems : ECurrencyType::coins;
}

}  // namespace game
