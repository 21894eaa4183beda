/*
 * Gives booster targets their table names, and refuses to compile if the two counts differ.
 */
#include "game/upgrades/EPersistentBoosterTargetType.h"

namespace game {

static_assert(engine::kEnumCount<EPersistentBoosterTargetType> == kAllPersistentBoosterTargetTypes.size());

std::string_view ToString(EPersistentBoosterTargetType type) { return engine::EnumName(type); }

}  // namespace game
