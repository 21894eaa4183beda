#include "game/economy/CurrencyController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/common/LevelEvents.h"
#include "game/common/SavedValues.h"
#include "game/core/orders/TaskManager.h"
#include "game/economy/CurrencyControllerUIProvider.h"
#include "game/upgrades/PersistentBoostersHandler.h"

namespace game {

REGISTER_COMPONENT(CurrencyController, engine::Component);

engine::Event<ECurrencyType, ScalableCurrency> CurrencyController::OnCurrencyPut;
engine::Event<ECurrencyType, ScalableCurrency> CurrencyController::OnCurrencyWithdrawn;
engine::Event<> CurrencyController::OnNeedUIUpdate;
std::map<ECurrencyType, ScalableCurrency> CurrencyController::_currencies;
bool CurrencyController::_doubleIncomeActive = false;
std::vector<ECurrencyType> CurrencyController::_visibleCurrencies;
engine::KeyValueStore* CurrencyController::_store = nullptr;
bool CurrencyController::_coinsResetPending = false;

void CurrencyController::Fields(engine::FieldVisitor& v, CurrencyController& self) {
    v("_uiProvider", self._uiProvider);
    v("_boostersHandler", self._boostersHandler);
}

std::string CurrencyController::PrefName(ECurrencyType type) {
    return std::string(_prefName) + "_" + std::string(ToString(type));
}

void CurrencyController::UseStore(engine::KeyValueStore* store) { _store = store; }

// ---- balances ---------------------------------------------------------------------------

void CurrencyController::PutCurrency(ECurrencyType type, const ScalableCurrency& value) {
    const ScalableCurrency added = (type == ECurrencyType::coins && _doubleIncomeActive) ? value * 2.0f : value;
    _currencies[type] = BalanceOf(type) + added;
    Save();
    OnNeedUIUpdate.Invoke();
    OnCurrencyPut.Invoke(type, GetCurrentBalance(type));
}

bool CurrencyController::WithdrawCurrency(ECurrencyType type, const ScalableCurrency& value) {
    const ScalableCurrency balance = BalanceOf(type);
    const bool covered = balance >= value;
    if (covered) {
        _currencies[type] = balance - value;
        Save();
        OnNeedUIUpdate.Invoke();
    }
    OnCurrencyWithdrawn.Invoke(type, GetCurrentBalance(type));
    return covered;
}

ScalableCurrency CurrencyController::GetCurrentBalance(ECurrencyType type) { return BalanceOf(type); }

ScalableCurrency CurrencyController::BalanceOf(ECurrencyType type) {
    if (const auto held = _currencies.find(type); held != _currencies.end()) return held->second;
    return ReadSaved(type).value_or(ScalableCurrency::zero);
}

void CurrencyController::ApplyLevelSettings(const std::vector<ECurrencyType>& visibleCurrencies,
                                            const std::vector<SCurrency>& currencies) {
    const bool coinsSaved = LoadBalances();
    if (!coinsSaved)
        for (const SCurrency& start : currencies) _currencies[start.type] = ScalableCurrency(start.amount);
    _coinsResetPending = false;
    _visibleCurrencies = visibleCurrencies;
    OnNeedUIUpdate.Invoke();
}

// ---- saved state ------------------------------------------------------------------------

std::optional<ScalableCurrency> CurrencyController::ReadSaved(ECurrencyType type) {
    if (!_store) return std::nullopt;
    // A balance is never negative: a withdrawal needs the balance to cover it. A balance that is
    // no amount or negative is treated as missing (logged), so coins take the level's start value.
    return SavedValues::TryReadAmount(*_store, PrefName(type));
}

bool CurrencyController::LoadBalances() {
    bool coinsRead = false;
    for (ECurrencyType type : kAllCurrencyTypes) {
        const std::optional<ScalableCurrency> saved = ReadSaved(type);
        if (type == ECurrencyType::coins) coinsRead = saved.has_value();
        _currencies[type] = saved.value_or(ScalableCurrency::zero);
    }
    return coinsRead;
}

void CurrencyController::Load() { LoadBalances(); }

void CurrencyController::Save() {
    if (!_store)
        throw std::logic_error("CurrencyController: no store to save the balances to; the currency controller "
                               "must be created before balances change");
    engine::KeyValueStore::Transaction transaction(*_store);
    for (const auto& [type, amount] : _currencies) {
        if (type == ECurrencyType::coins && _coinsResetPending) continue;
        _store->SetString(PrefName(type), amount.ToString());
    }
    transaction.Commit();
}

void CurrencyController::ResetSaveables() {
    if (_store) _store->DeleteKey(PrefName(ECurrencyType::coins));
}

// ---- level signals ----------------------------------------------------------------------

void CurrencyController::InitializeOnFirstRun() {
    // Offline revenue hooks in after the boosters, whose values it needs.
    if (_boostersHandler) _boostersHandler->Initialize();
    _levelSet = TaskManager::OnStaticTaskManagerSet.Connect(this, &CurrencyController::OnLevelLoaded);
    OnLevelLoaded();
}

void CurrencyController::OnLevelLoaded() {
    // The ad offers are switched on or off per level here, before the counters are refreshed.
    CheckVisibleResources();
    UpdateUIProvider();
}

void CurrencyController::OnExpanse() {
    ResetSaveables();
    _currencies.clear();
    _coinsResetPending = true;
    Save();
}

void CurrencyController::CheckVisibleResources() {
    if (!_uiProvider) return;
    for (ECurrencyType type : kAllCurrencyTypes) {
        const bool visible = std::find(_visibleCurrencies.begin(), _visibleCurrencies.end(), type) != _visibleCurrencies.end();
        if (visible) _uiProvider->ShowCurrencyCounter(type);
        else _uiProvider->HideCurrencyCounter(type);
    }
}

void CurrencyController::UpdateUIProvider() {
    if (!_uiProvider) return;
    _uiProvider->setCoinsAmount(GetCurrentBalance(ECurrencyType::coins));
    _uiProvider->setGemsAmount(GetCurrentBalance(ECurrencyType::gems));
}

// ---- lifecycle --------------------------------------------------------------------------

void CurrencyController::Awake() {
    for (CurrencyController* other : engine().FindObjectsOfType<CurrencyController>(true)) {
        if (other != this && other->_live) {
            // The surviving controller shows the balances on this restaurant's counters.
            if (_uiProvider) other->_uiProvider = _uiProvider;
            engine::Log::Debug("CurrencyController: another copy already keeps the balances; this one stays inert");
            return;
        }
    }
    _live = true;
    UseStore(&engine().store());
    engine().DontDestroyOnLoad(gameObject());
    _levelSet = TaskManager::OnStaticTaskManagerSet.Connect(this, &CurrencyController::InitializeOnFirstRun);
}

void CurrencyController::Start() {
    if (!_live) return;
    _subscriptions.push_back(OnNeedUIUpdate.Connect(this, &CurrencyController::UpdateUIProvider));
    _subscriptions.push_back(LevelEvents::OnExpanse.Connect(this, &CurrencyController::OnExpanse));
}

void CurrencyController::Update() {
    if (!_live) return;
    if (UpdateCallOffsetTimer) UpdateCallOffsetTimer();
    if (UpdateCallDoubleIncome) UpdateCallDoubleIncome();
}

void CurrencyController::OnApplicationQuit() {
    if (!_live) return;
    Save();
    Unsubscribe();
}

void CurrencyController::OnDestroy() {
    if (!_live) return;
    Unsubscribe();
    if (_store == &engine().store()) _store = nullptr;
    _live = false;
}

void CurrencyController::Unsubscribe() {
    _levelSet.Reset();
    _subscriptions.clear();
}

}  // namespace game
