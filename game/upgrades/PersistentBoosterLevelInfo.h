#pragma once
// One level of a persistent booster.
#include "game/common/ScalableCurrency.h"

namespace game {

struct PersistentBoosterLevelInfo {
    ScalableCurrency price;  // gems that buy the step from this level to the next
    float value = 0.0f;      // the booster's value while at this level
};

}  // namespace game
