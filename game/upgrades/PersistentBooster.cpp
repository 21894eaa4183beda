/*
 * Moves a booster through its level list without letting the level leave it.
 */
#include "game/upgrades/PersistentBooster.h"

#include <stdexcept>

namespace game {

void PersistentBooster::SetCurrentLevel(int level) {
    if (!HasLevel(level))
        throw std::out_of_range("PersistentBooster '" + id + "': level " + std::to_string(level) + " is not in its " +
                                std::to_string(levelsInfo.size()) + " levels");
    _currLevel = level;
}

void PersistentBooster::UpgradeLevel() {
    if (!reachedMaxLevel()) ++_currLevel;
}

float PersistentBooster::nextValue() const {
    if (reachedMaxLevel()) return currentValue();
    // With three levels, level 1 reads index 2 here; level 2 has already returned above.
    return levelsInfo.at(static_cast<std::size_t>(_currLevel + 1)).value;
}

}  // namespace game
