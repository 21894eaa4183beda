#include "game/ui/DLocalization.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "game/ui/ELocalization.h"

namespace game {
namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& field, const std::string& problem) {
    throw engine::ResourceError(path + ": field '" + field + "': " + problem);
}

}  // namespace

DLocalization DLocalization::FromJson(const nlohmann::json& json, const std::string& path) {
    if (!json.is_object()) throw engine::ResourceError(path + ": expected an object with the field 'items'");
    for (const auto& [key, value] : json.items())
        if (key != "items") Fail(path, key, "unknown field");

    DLocalization table;
    const auto found = json.find("items");
    if (found == json.end()) return table;  // a new, empty table
    if (!found->is_array()) Fail(path, "items", "expected a list");

    std::set<std::string, std::less<>> seen;
    table.items.reserve(found->size());
    for (std::size_t i = 0; i < found->size(); ++i) {
        const nlohmann::json& entry = (*found)[i];
        const std::string where = "items[" + std::to_string(i) + "]";
        if (!entry.is_object()) Fail(path, where, "expected an object with 'id' and 'localizations'");
        for (const auto& [key, value] : entry.items())
            if (key != "id" && key != "localizations") Fail(path, where + "." + key, "unknown field");

        LocalizationItem item;
        const auto id = entry.find("id");
        if (id == entry.end()) Fail(path, where + ".id", "missing");
        if (!id->is_string() || id->get_ref<const std::string&>().empty())
            Fail(path, where + ".id", "expected a non-empty text");
        item.id = id->get<std::string>();

        const auto texts = entry.find("localizations");
        if (texts == entry.end()) Fail(path, where + ".localizations", "missing");
        if (!texts->is_array()) Fail(path, where + ".localizations", "expected a list of texts");
        for (std::size_t t = 0; t < texts->size(); ++t) {
            if (!(*texts)[t].is_string())
                Fail(path, where + ".localizations[" + std::to_string(t) + "]", "expected a text");
            item.localizations.push_back((*texts)[t].get<std::string>());
        }

        if (!seen.insert(item.id).second) Fail(path, where + ".id", "the id '" + item.id + "' is listed twice");
        if (item.localizations.size() < static_cast<std::size_t>(kLocalizationCount))
            engine::Log::Warning(path + ": '" + item.id + "' has no " +
                                 std::string(ToString(static_cast<ELocalization>(item.localizations.size()))) +
                                 " text");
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
