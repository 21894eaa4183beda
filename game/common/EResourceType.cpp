/*
 * Converts resource types to and from names through the engine's enum helpers.
 */
#include "game/common/EResourceType.h"

namespace game {

// Stops the build when the enumeration's count and kAllResourceTypes differ.
static_assert(engine::kEnumCount<EResourceType> == kAllResourceTypes.size());

std::string_view ToString(EResourceType type) { return engine::EnumName(type); }

std::optional<EResourceType> ResourceTypeFromName(std::string_view name) {
    return engine::EnumFromName<EResourceType>(name);
}

}  // namespace game
