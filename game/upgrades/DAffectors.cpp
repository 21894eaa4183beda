/*
 * Turns the upgrades JSON into a table: ConfigReader::ReadUniqueItems hands items to ReadAffector,
 * which checks the field names first, then reads and checks the values one by one. A check that
 * depends on another field, such as the `plus` minimum, comes after both are read. A value that
 * breaks a rule goes to reader.Fail with the path of its field.
 */
#include "game/upgrades/DAffectors.h"

#include <cmath>
#include <string_view>

#include "game/config/ConfigReader.h"

namespace game {
namespace {

Affector ReadAffector(const ConfigReader& reader) {
    reader.CheckKnownFields({"id", "targetType", "affectorType", "factor", "price", "titleId", "bodyId",
                             "_factoryResourceType", "_isChef"});
    Affector affector;
    reader.Require("id", affector.id);
    if (affector.id.empty()) reader.Fail(reader.PathOf("id"), "expected a non-empty text");
    reader.RequireEnum("targetType", affector.targetType);
    reader.RequireEnum("affectorType", affector.affectorType);
    reader.Require("factor", affector.factor);
    // Both tests are needed: NaN <= 0 is false and infinity is above 0, so isfinite has to catch
    // them.
    if (!std::isfinite(affector.factor) || affector.factor <= 0.0f)
        reader.Fail(reader.PathOf("factor"), "expected a number above 0");
    if (affector.affectorType == EAffectorType::plus && affector.Increment() < 1)
        reader.Fail(reader.PathOf("factor"), "a `plus` upgrade adds at least 1");
    reader.Require("price", affector.price);
    if (affector.price < ScalableCurrency::zero) reader.Fail(reader.PathOf("price"), "a price cannot be negative");
    reader.Require("titleId", affector.titleId);
    reader.Require("bodyId", affector.bodyId);
    if (affector.targetType == EAffectorTargetType::factory) {
        EResourceType type = EResourceType::coffee;
        reader.Require("_factoryResourceType", type);
        affector.setFactoryResourceType(type);
    }
    // Stays true when the key is absent.
    bool isChef = true;
    reader.Read("_isChef", isChef);
    affector.setIsChef(isChef);
    return affector;
}

}  // namespace

DAffectors DAffectors::FromJson(const nlohmann::json& json, const std::string& path) {
    DAffectors table;
    table.items = ConfigReader::ReadUniqueItems<Affector>(json, path, ReadAffector);
    return table;
}

}  // namespace game
