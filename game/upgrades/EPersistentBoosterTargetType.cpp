#include "game/upgrades/EPersistentBoosterTargetType.h"

namespace game {

std::string_view ToString(EPersistentBoosterTargetType type) {
    switch (type) {
        case EPersistentBoosterTargetType::tip: return "tip";
        case EPersistentBoosterTargetType::offlineRevenue: return "offlineRevenue";
        case EPersistentBoosterTargetType::ad: return "ad";
    }
    return {};
}

}  // namespace game
