/*
 * Turns the boosters JSON into a table: ReadUniqueItems hands items to ReadBooster, which in turn
 * has ReadRecords hand the entries of `levelsInfo` to ReadLevel. The limits on ids and levels are
 * what PersistentBoostersHandler relies on later, when it writes levels as text and indexes the
 * level list.
 */
#include "game/upgrades/DPersistentBoosters.h"

#include <cctype>
#include <string_view>

#include "game/config/ConfigReader.h"

namespace game {
namespace {

PersistentBoosterLevelInfo ReadLevel(const ConfigReader& reader) {
    reader.CheckKnownFields({"price", "value"});
    PersistentBoosterLevelInfo level;
    reader.Require("price", level.price);
    reader.Require("value", level.value);
    if (level.price < ScalableCurrency::zero) reader.Fail(reader.PathOf("price"), "a price cannot be negative");
    return level;
}

PersistentBooster ReadBooster(const ConfigReader& reader) {
    reader.CheckKnownFields(
        {"id", "descriptionLocalizationId", "targetType", "boosterType", "unlockLevel", "levelsInfo"});
    PersistentBooster booster;
    reader.Require("id", booster.id);
    if (booster.id.empty()) reader.Fail(reader.PathOf("id"), "expected a non-empty text");
    // The cast matters: isspace is undefined for a negative char, which a byte of a non-ASCII id
    // can be.
    for (char c : booster.id)
        if (std::isspace(static_cast<unsigned char>(c)) || c == '=')
            reader.Fail(reader.PathOf("id"),
                        "\"" + booster.id + "\" may not hold spaces or '=' (the saved levels are written id=level)");
    reader.Require("descriptionLocalizationId", booster.descriptionLocalizationId);
    reader.RequireEnum("targetType", booster.targetType);
    reader.RequireEnum("boosterType", booster.boosterType);
    // Optional: without the key the booster keeps its default of 0.
    reader.Read("unlockLevel", booster.unlockLevel);
    if (booster.unlockLevel < 0) reader.Fail(reader.PathOf("unlockLevel"), "a level cannot be negative");
    // Asked separately so that an absent list is reported as missing, and a present but empty one
    // by the check below.
    if (!reader.Has("levelsInfo")) reader.Fail(reader.PathOf("levelsInfo"), "missing");
    reader.ReadRecords<PersistentBoosterLevelInfo>("levelsInfo", booster.levelsInfo, ReadLevel);
    if (booster.levelsInfo.empty()) reader.Fail(reader.PathOf("levelsInfo"), "a booster needs at least one level");
    return booster;
}

}  // namespace

DPersistentBoosters DPersistentBoosters::FromJson(const nlohmann::json& json, const std::string& path) {
    DPersistentBoosters table;
    table.items = ConfigReader::ReadUniqueItems<PersistentBooster>(json, path, ReadBooster);
    return table;
}

}  // namespace game
