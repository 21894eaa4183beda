/*
 * Gives target types their table names; the build fails if the counts differ.
 */
#include "game/upgrades/EAffectorTargetType.h"

namespace game {

static_assert(engine::kEnumCount<EAffectorTargetType> == kAllAffectorTargetTypes.size());

std::string_view ToString(EAffectorTargetType type) { return engine::EnumName(type); }

}  // namespace game
