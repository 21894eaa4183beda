/*
 * Gives booster types their table names, and refuses to compile if the counts differ.
 */
#include "game/upgrades/EPersistentBoosterType.h"

namespace game {

static_assert(engine::kEnumCount<EPersistentBoosterType> == kAllPersistentBoosterTypes.size());

std::string_view ToString(EPersistentBoosterType type) { return engine::EnumName(type); }

}  // namespace game
