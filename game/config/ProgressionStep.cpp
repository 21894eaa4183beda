/*
 * Builds one progression row from its JSON record; DProgression calls it for each element of
 * "_steps", and a row lacking a field is refused.
 */
#include "game/config/ProgressionStep.h"

#include "game/config/ConfigReader.h"

namespace game {

ProgressionStep ProgressionStep::FromConfig(const ConfigReader& reader) {
    reader.CheckKnownFields({"step", "income", "upgradePrice", "productionTime"});
    ProgressionStep row;
    reader.Require("step", row.step);
    reader.Require("income", row.income);
    reader.Require("upgradePrice", row.upgradePrice);
    reader.Require("productionTime", row.productionTime);
    return row;
}

}  // namespace game
