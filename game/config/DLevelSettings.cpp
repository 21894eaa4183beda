/*
 * Reads level settings from JSON and links them to scene fields. FromJson fills a record that
 * starts from the class defaults and remembers the path it came from. When a scene is read, the
 * FieldTraits code turns a path into a loaded, shared record through the resource store; when it
 * is written, the remembered path goes back out.
 */
#include "game/config/DLevelSettings.h"

#include "engine/resources/ResourceStore.h"
#include "engine/scene/FieldVisitorJson.h"
#include "game/config/ConfigReader.h"

namespace game {

namespace {
// Converts one element of "_currenciesStartValues". The list itself may be left out, but an
// element must have both fields: { "type": "coins" } alone is refused.
SCurrency ReadStartValue(const ConfigReader& reader) {
    reader.CheckKnownFields({"type", "amount"});
    SCurrency start;
    reader.Require("type", start.type);
    reader.Require("amount", start.amount);
    return start;
}
}  // namespace

DLevelSettings DLevelSettings::FromJson(const nlohmann::json& json, const std::string& path) {
    const ConfigReader reader(json, path);
    reader.CheckKnownFields({"_level", "_restaurantName", "_nextRestaurantName", "_factoriesSettings", "_affectors",
                             "_currenciesStartValues", "_visibleCurrencies", "_chefsStartCount", "_waitersStartCount",
                             "_startChefsMovingSpeed", "_startWaitersMovingSpeed", "_maxClientsAtStart",
                             "_clientsStartMovingSpeed"});
    DLevelSettings s;
    // Write below saves a scene's reference from this path, so it must be the path the store loads
    // by.
    s._assetPath = path;
    reader.Read("_level", s._level);
    reader.Read("_restaurantName", s._restaurantName);
    reader.Read("_nextRestaurantName", s._nextRestaurantName);
    reader.ReadRecords<FactorySettings>("_factoriesSettings", s._factoriesSettings, &FactorySettings::FromConfig);
    reader.Read("_affectors", s._affectors);
    reader.ReadRecords<SCurrency>("_currenciesStartValues", s._currenciesStartValues, &ReadStartValue);
    reader.Read("_visibleCurrencies", s._visibleCurrencies);
    reader.Read("_chefsStartCount", s._chefsStartCount);
    reader.Read("_waitersStartCount", s._waitersStartCount);
    reader.Read("_startChefsMovingSpeed", s._startChefsMovingSpeed);
    reader.Read("_startWaitersMovingSpeed", s._startWaitersMovingSpeed);
    reader.Read("_maxClientsAtStart", s._maxClientsAtStart);
    reader.Read("_clientsStartMovingSpeed", s._clientsStartMovingSpeed);
    return s;
}

}  // namespace game

namespace engine {

// Assigns `value` only once a load succeeds; null in the scene is a valid way to say there are no
// settings.
void FieldTraits<std::shared_ptr<const game::DLevelSettings>>::Read(
    FieldVisitor& v, std::string_view name, const nlohmann::json& j,
    std::shared_ptr<const game::DLevelSettings>& value) {
    if (j.is_null()) {
        value = nullptr;
        return;
    }
    // The type is tested before the text is fetched, since get<std::string>() on a number or
    // object would throw a JSON error that does not name the scene field.
    if (!j.is_string() || j.get<std::string>().empty())
        v.Fail(name, "expected the resource path of level settings, e.g. \"Levels/Level 0\"");
    if (!v.resources()) v.Fail(name, "level settings cannot be loaded here");
    // A failure inside the settings file is reported again under the scene's field name, keeping
    // the original message, so both places can be found.
    try {
        value = v.resources()->LoadAsset<game::DLevelSettings>(j.get<std::string>());
    } catch (const ResourceError& error) {
        v.Fail(name, error.what());
    }
}

void FieldTraits<std::shared_ptr<const game::DLevelSettings>>::Write(
    FieldVisitor&, const std::shared_ptr<const game::DLevelSettings>& value, nlohmann::json& out) {
    if (value) out = value->assetPath();
    else out = nullptr;
}

}  // namespace engine
