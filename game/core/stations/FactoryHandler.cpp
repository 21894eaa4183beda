#include "game/core/stations/FactoryHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "game/common/PlayerAction.h"
#include "game/common/SavedValues.h"
#include "game/config/FactorySettings.h"
#include "game/config/ParamFunctionFactory.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/Factory.h"
#include "game/core/stations/IFactoryHandlerUIProvider.h"
#include "game/economy/CurrencyController.h"
#include "game/common/AudioEvents.h"
#include "game/world/StateController.h"

namespace game {

REGISTER_COMPONENT(FactoryHandler, BaseObject);

namespace {
std::string X(std::string key) { return key + ".x"; }
std::string Y(std::string key) { return key + ".y"; }
}  // namespace

void FactoryHandler::Fields(engine::FieldVisitor& v, FactoryHandler& self) {
    v("_producedResource", self._producedResource);
    v("_factories", self._factories);
    v("_stateController", self._stateController);
    v("_uiProvider", self._uiProvider);
    v.method("TryOpenFactory", &FactoryHandler::TryOpenFactory);
    v.method("UpgradeFactoryHandler", &FactoryHandler::UpgradeFactoryHandler);
}

std::string FactoryHandler::PrefName(std::string_view postfix) const {
    return std::string(ToString(_producedResource.type())) + "_" + std::string(postfix);
}

// ---- settings and saved state -----------------------------------------------------------

void FactoryHandler::ApplySettings(const FactorySettings& settings) {
    _openPrice = settings.openPrice;
    _startLevel = settings.startLevel;
    _level = settings.startLevel;
    _maxLevel = settings.maxLevel;
    _productionTime = settings.productionTime;
    _lastClearIncome = settings.income;
    _incomeFunc = ParamFunctionFactory::GetFunction(settings.incomeFunc);
    _upgradePrice = settings.upgradePrice;
    _upgradePriceFunc = ParamFunctionFactory::GetFunction(settings.upgradePriceFunc);
    _stars = settings.stars;
    _defaultStarStep = settings.defaultStarStep;
    _maxStarCount = settings.maxStarsCount;
    _openFactory = settings.tables;
    SetStartStatus(settings.openedAtStart      ? EFactoryHandlerStatus::opened
                   : settings.avaliableAtStart ? EFactoryHandlerStatus::avaliable
                                               : EFactoryHandlerStatus::unavaliable);
}

ScalableCurrency FactoryHandler::LoadAmount(std::string_view postfix, const ScalableCurrency& current) const {
    // A configured price or income above zero never drops to zero or below in play.
    return SavedValues::ReadAmount(engine().store(), PrefName(postfix), current, current > ScalableCurrency::zero);
}

void FactoryHandler::Load() {
    const engine::KeyValueStore& store = engine().store();
    // Every saved number is checked against what play can make of the settings; a value outside
    // is logged and replaced by its default (the settings' value), which the next save writes.
    const int starsCount = static_cast<int>(_stars.size());
    const int lastStarLevel = _stars.empty() ? 0 : *std::max_element(_stars.begin(), _stars.end());

    _level = SavedValues::ReadInt(store, PrefName(_levelPrefNamePostfix), _level, _startLevel, _maxLevel);
    // A stage holds maxStarCount + 1 stars (y runs 0..maxStarCount), and no line earns more
    // stars than its settings list.
    const std::string stars = PrefName(_starsPrefNamePostfix);
    const int maxStage = _maxStarCount >= 0 ? static_cast<int>(starsCount / (std::int64_t{_maxStarCount} + 1)) : 0;
    _currStars = {SavedValues::ReadInt(store, X(stars), 0, 0, maxStage),
                  SavedValues::ReadInt(store, Y(stars), 0, 0, std::max(_maxStarCount, 0))};
    // The last step reached is a level the line had; the next one lies at most a default step
    // beyond the maximum level or the last star.
    const std::string steps = PrefName(_starStepsPrefNamePostfix);
    const int lastStep = static_cast<int>(
        std::min<std::int64_t>(std::int64_t{std::max(_maxLevel, lastStarLevel)} + std::max(_defaultStarStep, 0),
                               std::numeric_limits<int>::max()));
    _starStepsInfo = {SavedValues::ReadInt(store, X(steps), 0, 0, std::max(_maxLevel, 0)),
                      SavedValues::ReadInt(store, Y(steps), _stars.empty() ? 0 : _stars.front(), 0, lastStep)};

    // Set directly, not a status change: the look comes up in the saved status.
    _status = static_cast<EFactoryHandlerStatus>(SavedValues::ReadInt(
        store, PrefName(_statusPrefNamePostfix), static_cast<int>(_status),
        static_cast<int>(EFactoryHandlerStatus::unavaliable), static_cast<int>(EFactoryHandlerStatus::opened)));
    if (_stateController) {
        _stateController->SetCustomStartState(static_cast<int>(_status));
        _stateController->CustomStart();
    }

    // Each star doubles the price on top of the one-shot upgrades.
    const float priceLimit = std::ldexp(SavedValues::kMultiplierLimit, std::min(starsCount, 64));
    _resourcePriceMultiplier =
        SavedValues::ReadMultiplier(store, PrefName(_resourcePriceMultiplierPrefNamePostfix), 1.0f, priceLimit);
    _lastClearIncome = LoadAmount(_lastClearIncomePrefNamePostfix, _lastClearIncome);
    _upgradePrice = LoadAmount(_upgradePricePrefNamePostfix, _upgradePrice);
    _producedResource.setPrice(_lastClearIncome * _resourcePriceMultiplier);

    _productionTimeMultiplier =
        SavedValues::ReadMultiplier(store, PrefName(_productionTimeMultiplierPrefNamePostfix), 1.0f);
    _productionTime *= _productionTimeMultiplier;
    for (Factory* factory : _factories) factory->SetProductionTime(_productionTime);

    // Stations delivered before come back unpacked and idle, also one saved still in its box.
    // The opening delivers one, and each star one more.
    _factoriesOpened = SavedValues::ReadInt(store, PrefName(_openedFactoriesPrefNamePostfix), 0, 0, 1 + starsCount);
    const int opened = std::clamp(_factoriesOpened, 0, static_cast<int>(_factories.size()));
    for (int i = 0; i < opened; ++i) {
        OpenFactoryAtIndex(i, false);
        _factories[static_cast<std::size_t>(i)]->Initialize();
    }
    for (std::size_t i = static_cast<std::size_t>(opened); i < _factories.size(); ++i) {
        Factory* factory = _factories[i];
        factory->Occupy();
        factory->Initialize();
        factory->gameObject().SetActive(false);
    }

    if (_currencySubscriptions.empty()) {
        _currencySubscriptions.push_back(
            CurrencyController::OnCurrencyPut.Connect(this, &FactoryHandler::CheckIfUpdateAvaliable));
        _currencySubscriptions.push_back(
            CurrencyController::OnCurrencyWithdrawn.Connect(this, &FactoryHandler::CheckIfUpdateAvaliable));
    }

    if (_uiProvider) _uiProvider->Initialize(_producedResource.type());
    UpdateUIInfoBubble();
    CheckIfUpdateAvaliable(ECurrencyType::coins, CurrencyController::GetCurrentBalance(ECurrencyType::coins));
}

void FactoryHandler::Save() { OnNeedToSave.Invoke(); }

void FactoryHandler::SaveInternal() {
    engine::KeyValueStore& store = engine().store();
    engine::KeyValueStore::Transaction transaction(store);
    const std::string stars = PrefName(_starsPrefNamePostfix);
    const std::string steps = PrefName(_starStepsPrefNamePostfix);
    store.SetInt(PrefName(_levelPrefNamePostfix), _level);
    store.SetInt(X(stars), _currStars.x);
    store.SetInt(Y(stars), _currStars.y);
    store.SetInt(X(steps), _starStepsInfo.x);
    store.SetInt(Y(steps), _starStepsInfo.y);
    store.SetInt(PrefName(_statusPrefNamePostfix), static_cast<int>(_status));
    store.SetFloat(PrefName(_productionTimeMultiplierPrefNamePostfix), _productionTimeMultiplier);
    store.SetFloat(PrefName(_resourcePriceMultiplierPrefNamePostfix), _resourcePriceMultiplier);
    store.SetInt(PrefName(_openedFactoriesPrefNamePostfix), _factoriesOpened);
    store.SetString(PrefName(_lastClearIncomePrefNamePostfix), _lastClearIncome.ToString());
    store.SetString(PrefName(_upgradePricePrefNamePostfix), _upgradePrice.ToString());
    transaction.Commit();
}

void FactoryHandler::ResetSaveables() {
    engine::KeyValueStore& store = engine().store();
    engine::KeyValueStore::Transaction transaction(store);
    const std::string stars = PrefName(_starsPrefNamePostfix);
    const std::string steps = PrefName(_starStepsPrefNamePostfix);
    for (const std::string& key :
         {PrefName(_levelPrefNamePostfix), X(stars), Y(stars), X(steps), Y(steps), PrefName(_statusPrefNamePostfix),
          PrefName(_productionTimeMultiplierPrefNamePostfix), PrefName(_resourcePriceMultiplierPrefNamePostfix),
          PrefName(_openedFactoriesPrefNamePostfix), PrefName(_lastClearIncomePrefNamePostfix),
          PrefName(_upgradePricePrefNamePostfix)})
        store.DeleteKey(key);
    transaction.Commit();
    OnNeedToSave.Clear();
}

// ---- status and stations ----------------------------------------------------------------

void FactoryHandler::SetStartStatus(EFactoryHandlerStatus status) {
    _status = status;
    if (_stateController) _stateController->SetCustomStartState(static_cast<int>(status));
}

void FactoryHandler::setStatus(EFactoryHandlerStatus value) {
    _status = value;
    if (_stateController) _stateController->ChangeState(static_cast<int>(value));
    if (value == EFactoryHandlerStatus::opened && !_factories.empty() &&
        _factories.front()->status() == EFactoryStatus::unavaliable) {
        _factoriesOpened += 1;
        OpenFactoryAtIndex(0, true);
    }
}

void FactoryHandler::OpenFactoryAtIndex(int index, bool asNew) {
    if (index < 0 || index >= static_cast<int>(_factories.size())) return;
    Factory* factory = _factories[static_cast<std::size_t>(index)];
    factory->gameObject().SetActive(true);
    if (asNew) {
        // It waits in its box for the player's tap.
        factory->Occupy();
        if (_unpackSubscriptions.size() < _factories.size()) _unpackSubscriptions.resize(_factories.size());
        _unpackSubscriptions[static_cast<std::size_t>(index)] =
            factory->OnBecameFirstAvaliable.Connect(this, &FactoryHandler::OnFactoryBecameAvaliable);
        OnNewFactoryInBoxCame.Invoke();
    } else {
        factory->OpenFactory();
        OnAnyFactoryOpened.Invoke(factory, &_producedResource);
    }
}

void FactoryHandler::OnFactoryBecameAvaliable(Factory* factory) {
    const auto at = std::find(_factories.begin(), _factories.end(), factory);
    const auto index = static_cast<std::size_t>(at - _factories.begin());
    if (index < _unpackSubscriptions.size()) _unpackSubscriptions[index].Reset();
    OnAnyFactoryOpened.Invoke(factory, &_producedResource);
}

void FactoryHandler::SendFactoryVacant(Factory* factory) { OnAnyFactoryVacant.Invoke(factory, &_producedResource); }

Factory* FactoryHandler::GetFirstFreeFactory() const {
    for (Factory* factory : _factories)
        if (factory->status() == EFactoryStatus::idling) return factory;
    return nullptr;
}

int FactoryHandler::GetAvaliableFactoriesCount() const {
    return static_cast<int>(std::count_if(_factories.begin(), _factories.end(), [](const Factory* factory) {
        return factory->status() != EFactoryStatus::unavaliable;
    }));
}

// ---- purchase and upgrades --------------------------------------------------------------

void FactoryHandler::CheckIfUpdateAvaliable(ECurrencyType currencyType, ScalableCurrency amount) {
    // A line whose look has not caught up with its status (a line configured as opened whose
    // state machine has not started when it loads) makes the status change now, which also
    // delivers its first station. Only for a status the machine has a state for.
    if (_stateController) {
        const unsigned status = static_cast<unsigned>(_status);
        if (_stateController->currentState() < status && status < _stateController->statesCount()) setStatus(_status);
    }

    const bool coins = currencyType == ECurrencyType::coins;
    // Offered once the coin balance first reaches the open price, and offered from then on.
    if (coins && _status == EFactoryHandlerStatus::unavaliable && amount >= _openPrice)
        setStatus(EFactoryHandlerStatus::avaliable);

    // A change of gems says nothing about what the coins afford: the bubble's button follows
    // the coin balance then too, instead of turning off until the next coin change.
    const ScalableCurrency affordable = coins ? amount : CurrencyController::GetCurrentBalance(ECurrencyType::coins);
    if (_status == EFactoryHandlerStatus::opened && _level < _maxLevel && affordable >= _upgradePrice)
        OnUpgradeAvaliableCheck.Invoke(true, true);
    else if (_status == EFactoryHandlerStatus::avaliable && affordable >= _openPrice)
        OnUpgradeAvaliableCheck.Invoke(true, false);
    else OnUpgradeAvaliableCheck.Invoke(false, false);
}

void FactoryHandler::TryOpenFactory() {
    if (_status != EFactoryHandlerStatus::avaliable) return;
    // The payment and the opened line are one commit: paid coins for a line that comes back
    // closed would leave a fresh restaurant with no line and no income.
    PlayerAction action(engine());
    if (!CurrencyController::WithdrawCurrency(ECurrencyType::coins, _openPrice)) return;
    AudioEvents::OnNeedToPlayClickSound.Invoke();
    setStatus(EFactoryHandlerStatus::opened);
    OnNeedToSave.Invoke();
    CheckIfUpdateAvaliable(ECurrencyType::coins, CurrencyController::GetCurrentBalance(ECurrencyType::coins));
    OnToggleUIOpenBubble.Invoke();
}

void FactoryHandler::UpgradeFactoryHandler() {
    if (_level >= _maxLevel) return;
    // An upgrade is never given away: the withdrawal at the end would fail silently.
    if (CurrencyController::GetCurrentBalance(ECurrencyType::coins) < _upgradePrice) return;

    // The new level, the progress, a star's gems and the payment are one commit.
    PlayerAction action(engine());
    AudioEvents::OnNeedToPlayClickSound.Invoke();
    _level += 1;
    if (_incomeFunc) _lastClearIncome = _incomeFunc(_lastClearIncome);

    const bool star = std::find(_stars.begin(), _stars.end(), _level) != _stars.end();
    if (star) {
        _currStars =
            _currStars.y == _maxStarCount ? IntPair{_currStars.x + 1, 0} : IntPair{_currStars.x, _currStars.y + 1};
        _resourcePriceMultiplier *= 2.0f;
        _factoriesOpened += 1;
    }
    _producedResource.setPrice(_lastClearIncome * _resourcePriceMultiplier);

    if (_level == _starStepsInfo.y) {
        const int reached = _starStepsInfo.y;
        const auto entry = std::find(_stars.begin(), _stars.end(), reached);
        const int next =
            entry != _stars.end() && std::next(entry) != _stars.end() ? *std::next(entry) : reached + _defaultStarStep;
        _starStepsInfo = {reached, next};
    }

    OnFactoryHandlerUpgrade.Invoke(this);

    if (star) {
        // Stars beyond the last station still pay; there is just nothing more to deliver.
        OpenFactoryAtIndex(_factoriesOpened - 1, true);
        CurrencyController::PutCurrency(ECurrencyType::gems, FactoriesController::gemsCountForFactoryHandlersUpgrade);
    }

    const ScalableCurrency paid = _upgradePrice;
    if (_upgradePriceFunc) _upgradePrice = _upgradePriceFunc(_upgradePrice);
    OnNeedToSave.Invoke();
    UpdateUIInfoBubble();
    // Last, so that the availability check it triggers compares against the new price.
    CurrencyController::WithdrawCurrency(ECurrencyType::coins, paid);
}

float FactoryHandler::ComputeCurrentStarProgress() const {
    if (_level == 1) return 0.0f;
    const int from = _starStepsInfo.x == 0 ? 1 : _starStepsInfo.x;
    const int to = _starStepsInfo.y;
    if (to - from == 0) return 0.0f;
    return static_cast<float>(_level - from) / static_cast<float>(to - from);
}

void FactoryHandler::MultiplyProductionTime(float multiplier) {
    _productionTimeMultiplier *= multiplier;
    _productionTime *= multiplier;
    for (Factory* factory : _factories) factory->SetProductionTime(_productionTime);
    UpdateUIInfoBubble();
}

void FactoryHandler::MultiplyResourcePrice(float multiplier) {
    _resourcePriceMultiplier *= multiplier;
    _producedResource.setPrice(_lastClearIncome * _resourcePriceMultiplier);
    UpdateUIInfoBubble();
}

void FactoryHandler::UpdateUIInfoBubble() { OnUpdateUIInfoBubble.Invoke(_currStars, ComputeCurrentStarProgress()); }

void FactoryHandler::OnMouseClick() {
    if (_status == EFactoryHandlerStatus::opened) OnToggleUIInfoBubble.Invoke();
    else OnToggleUIOpenBubble.Invoke();
}

// ---- lifecycle --------------------------------------------------------------------------

void FactoryHandler::Start() {
    for (Factory* factory : _factories) {
        _factorySubscriptions.push_back(factory->OnResourceReady.Connect(this, &FactoryHandler::SendFactoryVacant));
        _factorySubscriptions.push_back(factory->OnFactoryMouseClick.Connect(this, &FactoryHandler::OnMouseClick));
    }
    OnNeedToSave.Clear();
    _saving = OnNeedToSave.Connect(this, &FactoryHandler::SaveInternal);
    CheckIfUpdateAvaliable(ECurrencyType::coins, CurrencyController::GetCurrentBalance(ECurrencyType::coins));
    OnAnyFactoryOpened.Invoke(nullptr, nullptr);
}

void FactoryHandler::OnDestroy() {
    _currencySubscriptions.clear();
    OnNeedToSave.Invoke();
    _factorySubscriptions.clear();
    _unpackSubscriptions.clear();
    for (Factory* factory : _factories) factory->Destroy();
}

}  // namespace game
