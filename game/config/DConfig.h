#pragma once
// The main configuration record: where the game's sprites and data tables are. Loaded from
// "MainConfig/Config" (see ConfigSetter). A field left out takes the default below; unknown
// fields and non-text values are errors. Tables are found at folder + "/" + name, e.g.
// "Configs/Localization/Localization".
#include <nlohmann/json_fwd.hpp>

#include <string>

namespace game {

class DConfig {
public:
    // Throws engine::ResourceError naming `path` and the field for anything malformed.
    static DConfig FromJson(const nlohmann::json& json, const std::string& path);

    const std::string& pathToResourceSprites() const { return _pathToResourceSprites; }
    const std::string& pathToRestaurantSprites() const { return _pathToRestaurantSprites; }
    const std::string& pathToPersistentBoosterSprites() const { return _pathToPersistentBoosterSprites; }
    const std::string& pathToProgressionConfigs() const { return _pathToProgressionConfigs; }
    const std::string& progressionSheetPrefix() const { return _progressionSheetPrefix; }
    const std::string& pathToLocalization() const { return _pathToLocalization; }
    const std::string& localizationAssetName() const { return _localizationAssetName; }
    const std::string& pathToAffectors() const { return _pathToAffectors; }
    const std::string& affectorsAssetName() const { return _affectorsAssetName; }
    const std::string& pathToPersistentBoosters() const { return _pathToPersistentBoosters; }
    const std::string& persistentBoostersAssetName() const { return _persistentBoostersAssetName; }

private:
    std::string _pathToResourceSprites = "Sprites/ResourceIcons";  // item icons: "{folder}/{item type name}"
    std::string _pathToRestaurantSprites = "Sprites/Restaurants";  // by restaurant name
    std::string _pathToPersistentBoosterSprites = "Sprites/PersistentBoostersIcons";  // by booster id
    std::string _pathToProgressionConfigs = "Configs/Progressions";
    std::string _progressionSheetPrefix = "FP";
    std::string _pathToLocalization = "Configs/Localization";
    std::string _localizationAssetName = "Localization";
    std::string _pathToAffectors = "Configs/Affectors";
    std::string _affectorsAssetName = "Affectors";
    std::string _pathToPersistentBoosters = "Configs/PersistentBoosters";
    std::string _persistentBoostersAssetName = "PersistentBoosters";
};

}  // namespace game
