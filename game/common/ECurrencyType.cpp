#include "game/common/ECurrencyType.h"

namespace game {

std::string_view ToString(ECurrencyType type) {
    switch (type) {
        case ECurrencyType::coins: return "coins";
        case ECurrencyType::gems: return "gems";
    }
    return {};
}

std::optional<ECurrencyType> CurrencyTypeFromName(std::string_view name) {
    for (ECurrencyType type : kAllCurrencyTypes)
        if (ToString(type) == name) return type;
    return std::nullopt;
}

}  // namespace game
