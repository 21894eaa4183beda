/*
 * Converts currency types to and from names through the engine's enum helpers.
 */
#include "game/common/ECurrencyType.h"

namespace game {

// Stops the build when the enumeration's count and kAllCurrencyTypes differ.
static_assert(engine::kEnumCount<ECurrencyType> == kAllCurrencyTypes.size());

std::string_view ToString(ECurrencyType type) { return engine::EnumName(type); }

std::optional<ECurrencyType> CurrencyTypeFromName(std::string_view name) {
    return engine::EnumFromName<ECurrencyType>(name);
}

}  // namespace game
