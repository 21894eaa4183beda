#include "game/upgrades/EAffectorType.h"

namespace game {

std::string_view ToString(EAffectorType type) {
    switch (type) {
        case EAffectorType::time: return "time";
        case EAffectorType::price: return "price";
        case EAffectorType::plus: return "plus";
    }
    return {};
}

}  // namespace game
