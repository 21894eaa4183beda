/*
 * Builds one station line's settings from its JSON record and checks its star levels. Required
 * fields are read first, with the two growth functions parsed as nested records by ParamFunction;
 * the three optional fields keep their defaults when absent. The star check runs last, on the
 * values already read.
 */
#include "game/config/FactorySettings.h"

#include "game/config/ConfigReader.h"

namespace game {

FactorySettings FactorySettings::FromConfig(const ConfigReader& reader) {
    reader.CheckKnownFields({"type", "openPrice", "startLevel", "maxLevel", "productionTime", "income", "incomeFunc",
                             "upgradePrice", "upgradePriceFunc", "stars", "defaultStarStep", "maxStarsCount", "tables",
                             "avaliableAtStart", "openedAtStart"});
    FactorySettings s;
    reader.Require("type", s.type);
    reader.Require("openPrice", s.openPrice);
    reader.Require("startLevel", s.startLevel);
    reader.Require("maxLevel", s.maxLevel);
    reader.Require("productionTime", s.productionTime);
    reader.Require("income", s.income);
    reader.RequireRecord<ParamFunction>("incomeFunc", s.incomeFunc, &ParamFunction::FromConfig);
    reader.Require("upgradePrice", s.upgradePrice);
    reader.RequireRecord<ParamFunction>("upgradePriceFunc", s.upgradePriceFunc, &ParamFunction::FromConfig);
    reader.Require("stars", s.stars);
    reader.Require("defaultStarStep", s.defaultStarStep);
    reader.Require("maxStarsCount", s.maxStarsCount);
    reader.Read("tables", s.tables);
    reader.Read("avaliableAtStart", s.avaliableAtStart);
    reader.Read("openedAtStart", s.openedAtStart);

    // The line's star progress needs a first star and steps that move forward.
    if (s.stars.empty()) reader.Fail(reader.PathOf("stars"), "needs at least one level");
    // Compares each level with the one before it, so equal neighbours fail too: [10, 25, 50]
    // passes, while [10, 25, 25] fails at i = 2. A single level has nothing to compare and passes.
    for (std::size_t i = 1; i < s.stars.size(); ++i)
        if (s.stars[i] <= s.stars[i - 1])
            reader.Fail(reader.PathOf("stars"), "levels must be in strictly ascending order");
    return s;
}

}  // namespace game
