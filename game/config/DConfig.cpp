/*
 * Turns the parsed main configuration into a DConfig. A ConfigReader bound to the JSON and its
 * path first refuses unknown field names, then copies in whichever fields are present. The
 * starting values come from the member initialisers of the class, so an empty record still gives a
 * complete configuration.
 */
#include "game/config/DConfig.h"

#include <nlohmann/json.hpp>

#include "game/config/ConfigReader.h"

namespace game {

DConfig DConfig::FromJson(const nlohmann::json& json, const std::string& path) {
    const ConfigReader reader(json, path);
    // A new field has to be listed here as well as read below, or a file that uses it is refused
    // as having an unknown field.
    reader.CheckKnownFields({"_pathToResourceSprites", "_pathToRestaurantSprites", "_pathToPersistentBoosterSprites",
                             "_pathToProgressionConfigs", "_progressionSheetPrefix", "_pathToLocalization",
                             "_localizationAssetName", "_pathToAffectors", "_affectorsAssetName",
                             "_pathToPersistentBoosters", "_persistentBoostersAssetName"});
    DConfig config;
    reader.Read("_pathToResourceSprites", config._pathToResourceSprites);
    reader.Read("_pathToRestaurantSprites", config._pathToRestaurantSprites);
    reader.Read("_pathToPersistentBoosterSprites", config._pathToPersistentBoosterSprites);
    reader.Read("_pathToProgressionConfigs", config._pathToProgressionConfigs);
    reader.Read("_progressionSheetPrefix", config._progressionSheetPrefix);
    reader.Read("_pathToLocalization", config._pathToLocalization);
    reader.Read("_localizationAssetName", config._localizationAssetName);
    reader.Read("_pathToAffectors", config._pathToAffectors);
    reader.Read("_affectorsAssetName", config._affectorsAssetName);
    reader.Read("_pathToPersistentBoosters", config._pathToPersistentBoosters);
    reader.Read("_persistentBoostersAssetName", config._persistentBoostersAssetName);
    return config;
}

}  // namespace game
