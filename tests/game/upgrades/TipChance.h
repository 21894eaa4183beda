#pragma once
// For tests of the order flow: the tip chance comes from the boosters table, so a test sets a
// table that holds only a tip booster at the chance it needs. Undo with
// game::PersistentBoostersHandler::NullBoosters().
#include <memory>

#include "game/upgrades/PersistentBoostersHandler.h"

namespace boosters_test {

inline void UseTipChance(float percent) {
    auto tip = std::make_shared<game::PersistentBooster>();
    tip->id = "tip";
    tip->targetType = game::EPersistentBoosterTargetType::tip;
    tip->levelsInfo = {{game::ScalableCurrency::zero, percent}};
    game::PersistentBoostersHandler::SetBoosters({tip});
}

}  // namespace boosters_test
