/*
 * Turns the parsed localisation asset into a checked table, and that table into the id-to-texts
 * map LocalizationManager takes. FromJson stops at the first fault by throwing
 * engine::ResourceError, so a caller gets a complete table or none; a missing translation is only
 * logged. The helpers put the file path and a field such as items[3].id in front of each message.
 */
#include "game/ui/DLocalization.h"

#include <set>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "game/ui/ELocalization.h"

namespace game {
namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& field, const std::string& problem) {
    throw engine::ResourceError(path + ": field '" + field + "': " + problem);
}

// A shape problem says what was found, as the engine's checked conversions do.
[[noreturn]] void Refuse(const std::string& path, const std::string& field, const std::string& expected,
                         const nlohmann::json& value) {
    Fail(path, field, "expected " + expected + ", got " + engine::JsonValueText(value));
}

// Converts one value and turns the engine's JsonValueError into the ResourceError of Fail, which
// adds the file and the field.
std::string Text(const std::string& path, const std::string& field, const nlohmann::json& value) {
    try {
        return engine::JsonText(value);
    } catch (const engine::JsonValueError& error) {
        Fail(path, field, error.what());
    }
}

}  // namespace

DLocalization DLocalization::FromJson(const nlohmann::json& json, const std::string& path) {
    if (!json.is_object())
        throw engine::ResourceError(path + ": expected an object with the field 'items', got " +
                                    engine::JsonValueText(json));
    // A misspelt key is refused, not skipped: a list under 'item' would otherwise load as an empty
    // table without a word.
    for (const auto& [key, value] : json.items())
        if (key != "items") Fail(path, key, "unknown field");

    DLocalization table;
    const auto found = json.find("items");
    if (found == json.end()) return table;  // a new, empty table
    if (!found->is_array()) Refuse(path, "items", "a list", *found);

    std::set<std::string, std::less<>> seen;
    table.items.reserve(found->size());
    for (std::size_t i = 0; i < found->size(); ++i) {
        const nlohmann::json& entry = (*found)[i];
        const std::string where = "items[" + std::to_string(i) + "]";
        if (!entry.is_object()) Refuse(path, where, "an object with 'id' and 'localizations'", entry);
        for (const auto& [key, value] : entry.items())
            if (key != "id" && key != "localizations") Fail(path, where + "." + key, "unknown field");

        LocalizationItem item;
        const auto id = entry.find("id");
        if (id == entry.end()) Fail(path, where + ".id", "missing");
        item.id = Text(path, where + ".id", *id);
        if (item.id.empty()) Refuse(path, where + ".id", "a non-empty text", *id);

        const auto texts = entry.find("localizations");
        if (texts == entry.end()) Fail(path, where + ".localizations", "missing");
        if (!texts->is_array()) Refuse(path, where + ".localizations", "a list of texts", *texts);
        for (std::size_t t = 0; t < texts->size(); ++t)
            item.localizations.push_back(Text(path, where + ".localizations[" + std::to_string(t) + "]", (*texts)[t]));

        // Checked once the entry's texts are read; the later of two equal ids is the one the
        // message names.
        if (!seen.insert(item.id).second) Fail(path, where + ".id", "the id '" + item.id + "' is listed twice");
        // The number of texts is also the index of the first missing language: one text gives 1,
        // so 'ru' is named, and none gives 0, 'en'. Being below kLocalizationCount keeps the cast
        // inside the enumeration.
        if (item.localizations.size() < static_cast<std::size_t>(kLocalizationCount))
            engine::Log::Warning(path + ": '" + item.id + "' has no " +
                                 std::string(ToString(static_cast<ELocalization>(item.localizations.size()))) +
                                 " text");
        // Moved last, because the duplicate check and the warning above still read the item.
        table.items.push_back(std::move(item));
    }
    return table;
}

LocalizationManager::Table DLocalization::ToMap() const {
    LocalizationManager::Table map;
    for (const LocalizationItem& item : items) map.emplace(item.id, item.localizations);
    return map;
}

}  // namespace game
