/*
 * Builds a progression table from "_steps", handing each row to ProgressionStep::FromConfig and
 * keeping the rows in file order.
 */
#include "game/config/DProgression.h"

#include "game/config/ConfigReader.h"

namespace game {

DProgression DProgression::FromJson(const nlohmann::json& json, const std::string& path) {
    const ConfigReader reader(json, path);
    reader.CheckKnownFields({"_steps"});
    DProgression progression;
    reader.ReadRecords<ProgressionStep>("_steps", progression._steps, &ProgressionStep::FromConfig);
    return progression;
}

}  // namespace game
