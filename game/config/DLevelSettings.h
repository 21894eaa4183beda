#pragma once
// The settings of one restaurant (one level, one scene), a configuration asset:
//   { "_level": 0, "_restaurantName": "corner_bistro", "_nextRestaurantName": "harbour_cafe",
//     "_factoriesSettings": [ {...FactorySettings} ], "_affectors": ["fast_coffee"],
//     "_currenciesStartValues": [ { "type": "coins", "amount": 10 } ],
//     "_visibleCurrencies": ["coins", "gems"], "_chefsStartCount": 1, "_waitersStartCount": 0,
//     "_startChefsMovingSpeed": 2, "_startWaitersMovingSpeed": 2, "_maxClientsAtStart": 0,
//     "_clientsStartMovingSpeed": 1 }
// Every field may be left out and then takes the default below; unknown fields are errors.
//
// A scene refers to its settings by resource path (a text field, e.g. "Levels/Level 0"); the
// asset is loaded when the scene is read, so a broken settings file is reported with the scene.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/FieldVisitor.h"
#include "game/config/FactorySettings.h"
#include "game/common/ECurrencyType.h"

namespace game {

class DLevelSettings {
public:
    // Throws engine::ResourceError naming `path` and the field for anything malformed.
    static DLevelSettings FromJson(const nlohmann::json& json, const std::string& path);

    // The resource path the record was loaded from ("" for one built in code).
    const std::string& assetPath() const { return _assetPath; }

    int level() const { return _level; }
    void setLevel(int value) { _level = value; }
    const std::string& restaurantName() const { return _restaurantName; }
    void setRestaurantName(std::string value) { _restaurantName = std::move(value); }
    const std::string& nextRestaurantName() const { return _nextRestaurantName; }
    void setNextRestaurantName(std::string value) { _nextRestaurantName = std::move(value); }
    const std::vector<FactorySettings>& factoriesSettings() const { return _factoriesSettings; }
    void setFactoriesSettings(std::vector<FactorySettings> value) { _factoriesSettings = std::move(value); }
    const std::vector<std::string>& affectors() const { return _affectors; }
    void setAffectors(std::vector<std::string> value) { _affectors = std::move(value); }
    const std::vector<SCurrency>& currenciesStartValues() const { return _currenciesStartValues; }
    void setCurrenciesStartValues(std::vector<SCurrency> value) { _currenciesStartValues = std::move(value); }
    const std::vector<ECurrencyType>& visibleCurrencies() const { return _visibleCurrencies; }
    void setVisibleCurrencies(std::vector<ECurrencyType> value) { _visibleCurrencies = std::move(value); }
    int chefsStartCount() const { return _chefsStartCount; }
    void setChefsStartCount(int value) { _chefsStartCount = value; }
    int waitersStartCount() const { return _waitersStartCount; }
    void setWaitersStartCount(int value) { _waitersStartCount = value; }
    float startChefsMovingSpeed() const { return _startChefsMovingSpeed; }
    void setStartChefsMovingSpeed(float value) { _startChefsMovingSpeed = value; }
    float startWaitersMovingSpeed() const { return _startWaitersMovingSpeed; }
    void setStartWaitersMovingSpeed(float value) { _startWaitersMovingSpeed = value; }
    int maxClientsAtStart() const { return _maxClientsAtStart; }
    void setMaxClientsAtStart(int value) { _maxClientsAtStart = value; }
    float clientsStartMovingSpeed() const { return _clientsStartMovingSpeed; }
    void setClientsStartMovingSpeed(float value) { _clientsStartMovingSpeed = value; }

private:
    std::string _assetPath;

    int _level = 0;
    std::string _restaurantName;
    std::string _nextRestaurantName;  // empty when there is none
    std::vector<FactorySettings> _factoriesSettings;
    std::vector<std::string> _affectors;
    std::vector<SCurrency> _currenciesStartValues;
    std::vector<ECurrencyType> _visibleCurrencies;
    int _chefsStartCount = 1;
    int _waitersStartCount = 0;
    float _startChefsMovingSpeed = 2.0f;
    float _startWaitersMovingSpeed = 2.0f;
    int _maxClientsAtStart = 0;
    float _clientsStartMovingSpeed = 1.0f;
};

}  // namespace game

// A scene field holding level settings is written as the asset's resource path and loaded
// through the resource store when the scene is read; null for no settings.
template <>
struct engine::FieldTraits<std::shared_ptr<const game::DLevelSettings>> {
    static constexpr bool kCustom = true;
    static void Read(FieldVisitor& v, std::string_view name, const nlohmann::json& j,
                     std::shared_ptr<const game::DLevelSettings>& value);
    static void Write(FieldVisitor& v, const std::shared_ptr<const game::DLevelSettings>& value, nlohmann::json& out);
};
