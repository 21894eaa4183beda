#include "game/core/stations/FactoryHandler.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "game/config/FactorySettings.h"
#include "game/config/ParamFunctionFactory.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/Factory.h"
#include "game/core/stations/IFactoryHandlerUIProvider.h"
#include "game/economy/CurrencyController.h"
#include "game/ui/AudioController.h"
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

FactoryHandler::~FactoryHandler() {
    // The currency events are static: a line freed without its hooks must not stay on them.
    UnsubscribeFromCurrencies();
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
    const std::string key = PrefName(postfix);
    const std::string text = engine().store().GetString(key);
    if (text.empty()) return current;
    if (auto amount = ScalableCurrency::TryParse(text)) return *amount;
    engine::Log::Warning("Saved " + key + " = \"" + text + "\" is not an amount; the configured value is kept.");
    return current;
}

void FactoryHandler::Load() {
    const engine::KeyValueStore& store = engine().store();

    _level = store.GetInt(PrefName(_levelPrefNamePostfix), _level);
    const std::string stars = PrefName(_starsPrefNamePostfix);
    _currStars = {store.GetInt(X(stars), 0), store.GetInt(Y(stars), 0)};
    const std::string steps = PrefName(_starStepsPrefNamePostfix);
    _starStepsInfo = {store.GetInt(X(steps), 0), store.GetInt(Y(steps), _stars.empty() ? 0 : _stars.front())};

    // Set directly, not a status change: the look comes up in the saved status.
    const std::string statusKey = PrefName(_statusPrefNamePostfix);
    const int savedStatus = store.GetInt(statusKey, static_cast<int>(_status));
    if (savedStatus >= static_cast<int>(EFactoryHandlerStatus::unavaliable) &&
        savedStatus <= static_cast<int>(EFactoryHandlerStatus::opened))
        _status = static_cast<EFactoryHandlerStatus>(savedStatus);
    else
        engine::Log::Warning("Saved " + statusKey + " = " + std::to_string(savedStatus) +
                             " is not a line status; the configured status is kept.");
    if (_stateController) {
        _stateController->SetCustomStartState(static_cast<int>(_status));
        _stateController->CustomStart();
    }

    _resourcePriceMultiplier = store.GetFloat(PrefName(_resourcePriceMultiplierPrefNamePostfix), 1.0f);
    _lastClearIncome = LoadAmount(_lastClearIncomePrefNamePostfix, _lastClearIncome);
    _upgradePrice = LoadAmount(_upgradePricePrefNamePostfix, _upgradePrice);
    _producedResource.setPrice(_lastClearIncome * _resourcePriceMultiplier);

    _productionTimeMultiplier = store.GetFloat(PrefName(_productionTimeMultiplierPrefNamePostfix), 1.0f);
    _productionTime *= _productionTimeMultiplier;
    for (Factory* factory : _factories) factory->SetProductionTime(_productionTime);

    // Stations delivered before come back unpacked and idle, also one saved still in its box.
    _factoriesOpened = store.GetInt(PrefName(_openedFactoriesPrefNamePostfix), 0);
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

    if (!_subscribedToCurrencies) {
        CurrencyController::OnCurrencyPut +=
            engine::Delegate<ECurrencyType, ScalableCurrency>(this, &FactoryHandler::CheckIfUpdateAvaliable);
        CurrencyController::OnCurrencyWithdrawn +=
            engine::Delegate<ECurrencyType, ScalableCurrency>(this, &FactoryHandler::CheckIfUpdateAvaliable);
        _subscribedToCurrencies = true;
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
        factory->OnBecameFirstAvaliable += engine::Delegate<Factory*>(this, &FactoryHandler::OnFactoryBecameAvaliable);
        OnNewFactoryInBoxCame.Invoke();
    } else {
        factory->OpenFactory();
        OnAnyFactoryOpened.Invoke(factory, &_producedResource);
    }
}

void FactoryHandler::OnFactoryBecameAvaliable(Factory* factory) {
    factory->OnBecameFirstAvaliable -= engine::Delegate<Factory*>(this, &FactoryHandler::OnFactoryBecameAvaliable);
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
    else
        OnUpgradeAvaliableCheck.Invoke(false, false);
}

void FactoryHandler::TryOpenFactory() {
    if (_status != EFactoryHandlerStatus::avaliable) return;
    if (!CurrencyController::WithdrawCurrency(ECurrencyType::coins, _openPrice)) return;
    AudioController::OnNeedToPlayClickSound.Invoke();
    setStatus(EFactoryHandlerStatus::opened);
    CheckIfUpdateAvaliable(ECurrencyType::coins, CurrencyController::GetCurrentBalance(ECurrencyType::coins));
    OnToggleUIOpenBubble.Invoke();
}

void FactoryHandler::UpgradeFactoryHandler() {
    if (_level >= _maxLevel) return;
    // An upgrade is never given away: the withdrawal at the end would fail silently.
    if (CurrencyController::GetCurrentBalance(ECurrencyType::coins) < _upgradePrice) return;

    AudioController::OnNeedToPlayClickSound.Invoke();
    _level += 1;
    if (_incomeFunc) _lastClearIncome = _incomeFunc(_lastClearIncome);

    const bool star = std::find(_stars.begin(), _stars.end(), _level) != _stars.end();
    if (star) {
        _currStars = _currStars.y == _maxStarCount ? IntPair{_currStars.x + 1, 0} : IntPair{_currStars.x, _currStars.y + 1};
        _resourcePriceMultiplier *= 2.0f;
        _factoriesOpened += 1;
    }
    _producedResource.setPrice(_lastClearIncome * _resourcePriceMultiplier);

    if (_level == _starStepsInfo.y) {
        const int reached = _starStepsInfo.y;
        const auto entry = std::find(_stars.begin(), _stars.end(), reached);
        const int next = entry != _stars.end() && std::next(entry) != _stars.end() ? *std::next(entry)
                                                                                    : reached + _defaultStarStep;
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
        factory->OnResourceReady += engine::Delegate<Factory*>(this, &FactoryHandler::SendFactoryVacant);
        factory->OnFactoryMouseClick += engine::Delegate<>(this, &FactoryHandler::OnMouseClick);
    }
    OnNeedToSave.Clear();
    OnNeedToSave += engine::Delegate<>(this, &FactoryHandler::SaveInternal);
    CheckIfUpdateAvaliable(ECurrencyType::coins, CurrencyController::GetCurrentBalance(ECurrencyType::coins));
    OnAnyFactoryOpened.Invoke(nullptr, nullptr);
}

void FactoryHandler::UnsubscribeFromCurrencies() {
    if (!_subscribedToCurrencies) return;
    CurrencyController::OnCurrencyPut -=
        engine::Delegate<ECurrencyType, ScalableCurrency>(this, &FactoryHandler::CheckIfUpdateAvaliable);
    CurrencyController::OnCurrencyWithdrawn -=
        engine::Delegate<ECurrencyType, ScalableCurrency>(this, &FactoryHandler::CheckIfUpdateAvaliable);
    _subscribedToCurrencies = false;
}

void FactoryHandler::OnDestroy() {
    UnsubscribeFromCurrencies();
    OnNeedToSave.Invoke();
    for (Factory* factory : _factories) {
        factory->OnResourceReady -= engine::Delegate<Factory*>(this, &FactoryHandler::SendFactoryVacant);
        factory->OnFactoryMouseClick -= engine::Delegate<>(this, &FactoryHandler::OnMouseClick);
        factory->OnBecameFirstAvaliable -= engine::Delegate<Factory*>(this, &FactoryHandler::OnFactoryBecameAvaliable);
        factory->Destroy();
    }
}

}  // namespace game
