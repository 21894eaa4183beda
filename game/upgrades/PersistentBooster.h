#pragma once
// A permanent upgrade bought with gems, with its list of levels. The value of the current level
// is in force; the price of the current level buys the step to the next one, so the last level
// is the maximum and its price is never paid. Level 0 is the base, in force from the start.
//
// Boosters are shared (std::shared_ptr): the handler's table, the tutorial and the cards see the
// same object.
#include <string>
#include <vector>

#include "game/upgrades/EPersistentBoosterTargetType.h"
#include "game/upgrades/EPersistentBoosterType.h"
#include "game/upgrades/PersistentBoosterLevelInfo.h"

namespace game {

class PersistentBooster {
public:
    std::string id;                         // key of the table, of the saved levels and of the icons
    std::string descriptionLocalizationId;  // the card's description; its text holds "{value}"
    EPersistentBoosterTargetType targetType = EPersistentBoosterTargetType::tip;
    EPersistentBoosterType boosterType = EPersistentBoosterType::amount;
    int unlockLevel = 0;  // first restaurant level (from 0) at which the booster can be bought
    std::vector<PersistentBoosterLevelInfo> levelsInfo;  // from level 0; never empty in a loaded table

    int currLevel() const { return _currLevel; }
    bool reachedMaxLevel() const { return static_cast<int>(levelsInfo.size()) == _currLevel + 1; }
    // Whether `level` indexes levelsInfo.
    bool HasLevel(int level) const { return level >= 0 && level < static_cast<int>(levelsInfo.size()); }
    // Throws std::out_of_range for a level that is not in the list.
    void SetCurrentLevel(int level);
    // One level up, unless the maximum is reached.
    void UpgradeLevel();

    const PersistentBoosterLevelInfo& currentLevelInfo() const {
        return levelsInfo.at(static_cast<std::size_t>(_currLevel));
    }
    float currentValue() const { return currentLevelInfo().value; }
    // The value of the next level, or the current one at the maximum.
    float nextValue() const;
    // '%' for a tip booster, 'x' for the others: how cards write the values.
    char valueChar() const { return targetType == EPersistentBoosterTargetType::tip ? '%' : 'x'; }

private:
    int _currLevel = 0;
};

}  // namespace game
