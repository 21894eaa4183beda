#include "game/upgrades/DPersistentBoosters.h"

#include <cctype>
#include <set>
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
    for (char c : booster.id)
        if (std::isspace(static_cast<unsigned char>(c)) || c == '=')
            reader.Fail(reader.PathOf("id"),
                        "\"" + booster.id + "\" may not hold spaces or '=' (the saved levels are written id=level)");
    reader.Require("descriptionLocalizationId", booster.descriptionLocalizationId);
    reader.RequireEnum("targetType", booster.targetType);
    reader.RequireEnum("boosterType", booster.boosterType);
    reader.Read("unlockLevel", booster.unlockLevel);
    if (booster.unlockLevel < 0) reader.Fail(reader.PathOf("unlockLevel"), "a level cannot be negative");
    if (!reader.Has("levelsInfo")) reader.Fail(reader.PathOf("levelsInfo"), "missing");
    reader.ReadRecords<PersistentBoosterLevelInfo>("levelsInfo", booster.levelsInfo, ReadLevel);
    if (booster.levelsInfo.empty()) reader.Fail(reader.PathOf("levelsInfo"), "a booster needs at least one level");
    return booster;
}

}  // namespace

DPersistentBoosters DPersistentBoosters::FromJson(const nlohmann::json& json, const std::string& path) {
    const ConfigReader top(json, path);
    top.CheckKnownFields({"items"});
    DPersistentBoosters table;
    const auto items = json.find("items");
    if (items == json.end()) top.Fail("items", "missing");
    if (!items->is_array()) top.Fail("items", "expected a list");
    std::set<std::string, std::less<>> ids;
    for (std::size_t i = 0; i < items->size(); ++i) {
        const std::string where = "items[" + std::to_string(i) + "]";
        const nlohmann::json& record = (*items)[i];
        if (!record.is_object()) top.Fail(where, "expected an object");
        const ConfigReader reader(record, path, where);
        PersistentBooster booster = ReadBooster(reader);
        if (!ids.insert(booster.id).second)
            reader.Fail(reader.PathOf("id"), "the id \"" + booster.id + "\" is listed twice");
        table.items.push_back(std::move(booster));
    }
    return table;
}

}  // namespace game
