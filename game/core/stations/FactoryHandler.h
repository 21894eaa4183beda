#pragma once
// One station line: everything in the restaurant that makes one kind of item. It owns the
// line's stations, the item it sells and the line's economy (level, prices, income, growth),
// decides when the line is offered, opens it when the player pays, levels it up, awards stars
// at configured levels (each doubles the item's price, delivers one more station in its box and
// pays gems), keeps the progress towards the next star and saves all of it under keys built
// from the item's name ("coffee_factory_level", "coffee_stars.x", ...).
//
// The line's own look follows its status: its state machine needs one state per status, in
// the order of EFactoryHandlerStatus. The factories controller applies the level's settings
// and then calls Load(), before any component of the restaurant starts.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/FieldVisitor.h"
#include "game/core/orders/Resource.h"
#include "game/core/stations/EFactoryHandlerStatus.h"
#include "game/core/stations/IntPair.h"
#include "game/common/ECurrencyType.h"
#include "game/common/ScalableCurrency.h"
#include "game/world/BaseObject.h"

namespace game {

class Factory;
class IFactoryHandlerUIProvider;
class StateController;
struct FactorySettings;

class FactoryHandler : public BaseObject {
public:
    using GrowthFunction = std::function<ScalableCurrency(const ScalableCurrency&)>;

    // Postfixes of the saved keys: "{item}_{postfix}", and "{item}_{postfix}.x" / ".y" for pairs.
    static constexpr std::string_view _levelPrefNamePostfix = "factory_level";
    static constexpr std::string_view _starsPrefNamePostfix = "stars";
    static constexpr std::string_view _starStepsPrefNamePostfix = "stars_steps";
    static constexpr std::string_view _statusPrefNamePostfix = "status";
    static constexpr std::string_view _productionTimeMultiplierPrefNamePostfix = "production_time_multiplier";
    static constexpr std::string_view _resourcePriceMultiplierPrefNamePostfix = "resource_price_multiplier";
    static constexpr std::string_view _openedFactoriesPrefNamePostfix = "factories_opened";
    static constexpr std::string_view _lastClearIncomePrefNamePostfix = "last_clear_income";
    static constexpr std::string_view _upgradePricePrefNamePostfix = "upgrade_price";

    FactoryHandler() = default;

    // After each upgrade.
    engine::Event<FactoryHandler*> OnFactoryHandlerUpgrade;
    // A station of the line finished an item and is free.
    engine::Event<Factory*, Resource*> OnAnyFactoryVacant;
    // A station became usable; raised once with both absent when the line starts.
    engine::Event<Factory*, Resource*> OnAnyFactoryOpened;
    // A new station was delivered in its box.
    engine::Event<> OnNewFactoryInBoxCame;
    // A tap on the opened line or one of its stations.
    engine::Event<> OnToggleUIInfoBubble;
    // A tap on a line that is not opened, and a successful purchase (which closes the bubble).
    engine::Event<> OnToggleUIOpenBubble;
    // Level, prices or multipliers changed: the star stage and count, and the star progress.
    engine::Event<std::optional<IntPair>, std::optional<float>> OnUpdateUIInfoBubble;
    // After every balance change: (true, true) an upgrade is affordable, (true, false) the
    // purchase is, (false, false) neither.
    engine::Event<bool, bool> OnUpgradeAvaliableCheck;
    // The line's state should be written; bound to the line's save when it starts.
    engine::Event<> OnNeedToSave;

    // Copies one settings entry into the line, start status included (no status change). The
    // factories controller calls Load() right after.
    void ApplySettings(const FactorySettings& settings);

    // Restores the saved state and brings the line and its stations up.
    void Load();
    // Raises OnNeedToSave.
    void Save();
    // Deletes the line's eleven keys; nothing is written for the line afterwards.
    void ResetSaveables();

    EFactoryHandlerStatus status() const { return _status; }
    // A status change: the line shows the status, and opening delivers station 0 in its box.
    void setStatus(EFactoryHandlerStatus value);
    // Sets the status and the state machine's start index without changing anything shown.
    void SetStartStatus(EFactoryHandlerStatus status);

    // Buys the line when it is offered and the coins cover the open price; else nothing. The
    // payment and the opened line are saved in one commit.
    void TryOpenFactory();
    // One level up, paid with the upgrade price; nothing at the maximum level or when the coins
    // do not cover the price. Everything it changes is saved in one commit.
    void UpgradeFactoryHandler();
    const ScalableCurrency& GetUpgradePrice() const { return _upgradePrice; }

    // The first idling station in delivery order, or null.
    Factory* GetFirstFreeFactory() const;
    // Stations that are not unavaliable (open, idle or working).
    int GetAvaliableFactoriesCount() const;

    void MultiplyProductionTime(float multiplier);
    void MultiplyResourcePrice(float multiplier);

    // 0 right after a progress step, approaching 1 just before the next one.
    float ComputeCurrentStarProgress() const;
    // Run on every put and withdrawal with the new balance of that currency.
    void CheckIfUpdateAvaliable(ECurrencyType currencyType, ScalableCurrency amount);

    // Opens the information bubble of an opened line, else the open bubble.
    void OnMouseClick() override;

    // The saved key of `postfix` for this line's item: "coffee_factory_level".
    std::string PrefName(std::string_view postfix) const;

    // Configuration.
    const ScalableCurrency& openPrice() const { return _openPrice; }
    int startLevel() const { return _startLevel; }
    int level() const { return _level; }
    int maxLevel() const { return _maxLevel; }
    float productionTime() const { return _productionTime; }
    const ScalableCurrency& lastClearIncome() const { return _lastClearIncome; }
    const ScalableCurrency& upgradePrice() const { return _upgradePrice; }
    const std::vector<int>& stars() const { return _stars; }
    int defaultStarStep() const { return _defaultStarStep; }
    int maxStarCount() const { return _maxStarCount; }
    const std::vector<int>& openFactory() const { return _openFactory; }
    // Run-time state.
    float productionTimeMultiplier() const { return _productionTimeMultiplier; }
    float resourcePriceMultiplier() const { return _resourcePriceMultiplier; }
    Resource& producedResource() { return _producedResource; }
    const Resource& producedResource() const { return _producedResource; }
    IntPair currStars() const { return _currStars; }
    IntPair starStepsInfo() const { return _starStepsInfo; }
    int factoriesOpened() const { return _factoriesOpened; }
    const std::vector<Factory*>& factories() const { return _factories; }
    StateController* stateController() const { return _stateController; }

    // Scene references, for lines built in code.
    void setProducedResource(const Resource& resource) { _producedResource = resource; }
    void setFactories(std::vector<Factory*> factories) { _factories = std::move(factories); }
    void setStateController(StateController* stateController) { _stateController = stateController; }
    void setUIProvider(IFactoryHandlerUIProvider* uiProvider) { _uiProvider = uiProvider; }

    static void Fields(engine::FieldVisitor& v, FactoryHandler& self);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OpenFactoryAtIndex(int index, bool asNew);
    void OnFactoryBecameAvaliable(Factory* factory);
    void SendFactoryVacant(Factory* factory);
    void SaveInternal();
    void UpdateUIInfoBubble();
    // The saved amount under `postfix`, or `current` when none (or no readable one) is saved.
    ScalableCurrency LoadAmount(std::string_view postfix, const ScalableCurrency& current) const;

    // Configuration, from the level's settings.
    ScalableCurrency _openPrice;
    int _startLevel = 1;
    int _level = 1;
    int _maxLevel = 1;
    float _productionTime = 0.0f;
    ScalableCurrency _lastClearIncome;
    GrowthFunction _incomeFunc;
    ScalableCurrency _upgradePrice;
    GrowthFunction _upgradePriceFunc;
    std::vector<int> _stars;
    int _defaultStarStep = 0;
    int _maxStarCount = 0;
    std::vector<int> _openFactory;

    // Authored with the scene.
    Resource _producedResource;
    std::vector<Factory*> _factories;
    StateController* _stateController = nullptr;
    IFactoryHandlerUIProvider* _uiProvider = nullptr;

    // Saved run-time state.
    EFactoryHandlerStatus _status = EFactoryHandlerStatus::unavaliable;
    int _factoriesOpened = 0;
    IntPair _currStars;
    IntPair _starStepsInfo;
    float _productionTimeMultiplier = 1.0f;
    float _resourcePriceMultiplier = 1.0f;

    // The currency events are static: these also go for a line freed without its hooks.
    std::vector<engine::Subscription> _currencySubscriptions;
    std::vector<engine::Subscription> _factorySubscriptions;
    // Per station, while it waits in its box to be unpacked.
    std::vector<engine::Subscription> _unpackSubscriptions;
    engine::Subscription _saving;
};

}  // namespace game
