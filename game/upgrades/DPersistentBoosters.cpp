#include "game/upgrades/DPersistentBoosters.h"

#include <array>
#include <cctype>
#include <set>
#include <string_view>

#include "game/config/ConfigReader.h"

namespace game {
namespace {

// An enumeration written by name or by number, in the form the other tables use.
template <class E, std::size_t N>
E ReadEnum(const ConfigReader& reader, const nlohmann::json& record, std::string_view name, const std::array<E, N>& all) {
    const auto found = record.find(std::string(name));
    if (found == record.end()) reader.Fail(reader.PathOf(name), "missing");
    std::string choices;
    for (E value : all) choices += (choices.empty() ? "" : ", ") + std::string(ToString(value));
    if (found->is_string()) {
        const auto& text = found->template get_ref<const std::string&>();
        for (E value : all)
            if (ToString(value) == text) return value;
        reader.Fail(reader.PathOf(name), "unknown name \"" + text + "\" (expected one of " + choices + ")");
    }
    if (found->is_number_integer()) {
        const auto number = found->template get<std::int64_t>();
        if (number >= 0 && number < static_cast<std::int64_t>(N)) return all[static_cast<std::size_t>(number)];
        reader.Fail(reader.PathOf(name), "number " + std::to_string(number) + " is out of range (expected one of " + choices + ")");
    }
    reader.Fail(reader.PathOf(name), "expected a name (one of " + choices + ") or its number");
}

PersistentBoosterLevelInfo ReadLevel(const ConfigReader& reader) {
    reader.CheckKnownFields({"price", "value"});
    PersistentBoosterLevelInfo level;
    reader.Require("price", level.price);
    reader.Require("value", level.value);
    if (level.price < ScalableCurrency::zero) reader.Fail(reader.PathOf("price"), "a price cannot be negative");
    return level;
}

PersistentBooster ReadBooster(const ConfigReader& reader, const nlohmann::json& record) {
    reader.CheckKnownFields({"id", "descriptionLocalizationId", "targetType", "boosterType", "unlockLevel", "levelsInfo"});
    PersistentBooster booster;
    reader.Require("id", booster.id);
    if (booster.id.empty()) reader.Fail(reader.PathOf("id"), "expected a non-empty text");
    for (char c : booster.id)
        if (std::isspace(static_cast<unsigned char>(c)) || c == '=')
            reader.Fail(reader.PathOf("id"), "\"" + booster.id + "\" may not hold spaces or '=' (the saved levels are written id=level)");
    reader.Require("descriptionLocalizationId", booster.descriptionLocalizationId);
    booster.targetType = ReadEnum(reader, record, "targetType", kAllPersistentBoosterTargetTypes);
    booster.boosterType = ReadEnum(reader, record, "boosterType", kAllPersistentBoosterTypes);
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
        PersistentBooster booster = ReadBooster(reader, record);
        if (!ids.insert(booster.id).second) reader.Fail(reader.PathOf("id"), "the id \"" + booster.id + "\" is listed twice");
        table.items.push_back(std::move(booster));
    }
    return table;
}

}  // namespace game
