/*
 * Gives upgrade types their table names; unequal counts stop the build.
 */
#include "game/upgrades/EAffectorType.h"

namespace game {

static_assert(engine::kEnumCount<EAffectorType> == kAllAffectorTypes.size());

std::string_view ToString(EAffectorType type) { return engine::EnumName(type); }

}  // namespace game
