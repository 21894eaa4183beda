#pragma once
// The settings of one station line in a level. Authored in the level settings as
//   { "type": "coffee", "openPrice": {...amount}, "startLevel": 1, "maxLevel": 50,
//     "productionTime": 2.5, "income": {...}, "incomeFunc": { "type": "MULF", "factor": 1.1 },
//     "upgradePrice": {...}, "upgradePriceFunc": {...}, "stars": [10, 25, 50],
//     "defaultStarStep": 25, "maxStarsCount": 3, "tables": [], "avaliableAtStart": true,
//     "openedAtStart": false }
// Every field is required except "tables", "avaliableAtStart" and "openedAtStart" (empty, false,
// false). "stars" holds at least one level, in strictly ascending order.
#include <vector>

#include "game/config/ParamFunction.h"
#include "game/common/EResourceType.h"
#include "game/common/ScalableCurrency.h"

namespace game {

class ConfigReader;

struct FactorySettings {
    EResourceType type = EResourceType::coffee;  // the line it configures
    ScalableCurrency openPrice;                  // coins to open the line
    int startLevel = 0;
    int maxLevel = 0;
    float productionTime = 0.0f;  // seconds per item
    ScalableCurrency income;      // per item at the starting level, before multipliers
    ParamFunction incomeFunc;
    ScalableCurrency upgradePrice;  // of the first upgrade
    ParamFunction upgradePriceFunc;
    std::vector<int> stars;   // levels that earn a star
    int defaultStarStep = 0;  // level distance of progress steps after the last star
    int maxStarsCount = 0;    // stars per stage in the line's display
    std::vector<int> tables;
    bool avaliableAtStart = false;
    bool openedAtStart = false;  // wins over avaliableAtStart

    static FactorySettings FromConfig(const ConfigReader& reader);
};

}  // namespace game
