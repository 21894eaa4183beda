#include "game/upgrades/EPersistentBoosterType.h"

namespace game {

std::string_view ToString(EPersistentBoosterType type) {
    switch (type) {
        case EPersistentBoosterType::time: return "time";
        case EPersistentBoosterType::amount: return "amount";
        case EPersistentBoosterType::gem: return "gem";
    }
    return {};
}

}  // namespace game
