#include "game/upgrades/EAffectorTargetType.h"

namespace game {

std::string_view ToString(EAffectorTargetType type) {
    switch (type) {
        case EAffectorTargetType::factory: return "factory";
        case EAffectorTargetType::factories: return "factories";
        case EAffectorTargetType::workers: return "workers";
        case EAffectorTargetType::clients: return "clients";
    }
    return {};
}

}  // namespace game
