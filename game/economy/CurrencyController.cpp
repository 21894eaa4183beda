/*
 * Keeps the coin and gem balances in session-wide statics, while one live component adds the
 * time-based income on top. Puts and withdrawals change the balance map, save it and raise events;
 * the component answers the refresh event by updating the counters. Awake binds the store and
 * waits for the level signal, whose first arrival connects the view, sets up the boosters and
 * evaluates the time away, in that order. From then on Update drives the offer schedule and the
 * income boost through two replaceable hooks. Offline revenue and accepted lump sums are paid
 * through the same PutCurrency as other income.
 */
#include "game/economy/CurrencyController.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/common/LevelEvents.h"
#include "game/common/LevelQueries.h"
#include "game/common/PackedDateTime.h"
#include "game/common/SavedValues.h"
#include "game/config/DLevelSettings.h"
#include "game/config/LevelSettingsProvider.h"
#include "game/economy/CurrencyControllerUIProvider.h"

namespace game {

REGISTER_COMPONENT(CurrencyController, engine::Component);

namespace {

engine::SystemTimePoint::duration Minutes(float minutes) {
    return std::chrono::duration_cast<engine::SystemTimePoint::duration>(
        std::chrono::duration<double, std::ratio<60>>(static_cast<double>(minutes)));
}

}  // namespace

// Visits the two references and the authored schedule; run state such as the pending revenue and
// the offer reference time is left out.
void CurrencyController::Fields(engine::FieldVisitor& v, CurrencyController& self) {
    v("_uiProvider", self._uiProvider);
    v("_boostersHandler", self._boostersHandler);
    v("_adOfferStartLevel", self._adOfferStartLevel);
    v("_adOfferOffset", self._adOfferOffset);
    v("_adOfferShowTime", self._adOfferShowTime);
    v("_adOfferActivityTime", self._adOfferActivityTime);
    v("_adOfferRevenueCalculationTime", self._adOfferRevenueCalculationTime);
}

// The text of ToString is part of the save key, so changing it would leave existing balances
// unread under the old key.
std::string CurrencyController::PrefName(ECurrencyType type) {
    return std::string(_prefName) + "_" + std::string(ToString(type));
}

void CurrencyController::UseStore(engine::KeyValueStore* store) { _store = store; }

// ---- balances ---------------------------------------------------------------------------

void CurrencyController::PutCurrency(ECurrencyType type, const ScalableCurrency& value) {
    // A put of 50 coins during the boost adds 100; gems are added as given.
    const ScalableCurrency added = (type == ECurrencyType::coins && _doubleIncomeActive) ? value * 2.0f : value;
    (*_currencies)[type] = BalanceOf(type) + added;
    Save();
    OnNeedUIUpdate.Invoke();
    // The balance is read again here because a listener of OnNeedUIUpdate may have changed it in
    // the meantime.
    OnCurrencyPut.Invoke(type, GetCurrentBalance(type));
}

bool CurrencyController::WithdrawCurrency(ECurrencyType type, const ScalableCurrency& value) {
    const ScalableCurrency balance = BalanceOf(type);
    // An exact match counts as covered, so a balance can be spent down to zero.
    const bool covered = balance >= value;
    if (covered) {
        (*_currencies)[type] = balance - value;
        Save();
        OnNeedUIUpdate.Invoke();
    }
    // After a refusal the balance sent is the unchanged one.
    OnCurrencyWithdrawn.Invoke(type, GetCurrentBalance(type));
    return covered;
}

ScalableCurrency CurrencyController::GetCurrentBalance(ECurrencyType type) { return BalanceOf(type); }

ScalableCurrency CurrencyController::BalanceOf(ECurrencyType type) {
    // Uses find because operator[] would insert a zero entry, which the next Save would write over
    // the saved amount. With 40 gems saved and no entry held, a put of 5 therefore gives 45.
    if (const auto held = _currencies->find(type); held != _currencies->end()) return held->second;
    return ReadSaved(type).value_or(ScalableCurrency::zero);
}

void CurrencyController::ApplyLevelSettings(const std::vector<ECurrencyType>& visibleCurrencies,
                                            const std::vector<SCurrency>& currencies) {
    // Reloading replaces whatever is in memory, so coins put after moving out, which were never
    // written, are dropped here before the start values are taken.
    const bool coinsSaved = LoadBalances();
    if (!coinsSaved)
        for (const SCurrency& start : currencies) (*_currencies)[start.type] = ScalableCurrency(start.amount);
    // Cleared only after the old coins have been replaced; from here on Save writes coins again.
    _coinsResetPending = false;
    _visibleCurrencies = visibleCurrencies;
    OnNeedUIUpdate.Invoke();
}

// ---- saved state ------------------------------------------------------------------------

std::optional<ScalableCurrency> CurrencyController::ReadSaved(ECurrencyType type) {
    // Without a store each balance reads as missing, whereas Save throws.
    if (!_store) return std::nullopt;
    // A balance is never negative: a withdrawal needs the balance to cover it. A balance that is
    // no amount or negative is treated as missing (logged), so coins take the level's start value.
    return SavedValues::TryReadAmount(*_store, PrefName(type));
}

bool CurrencyController::LoadBalances() {
    bool coinsRead = false;
    // Each type gets an entry, even if zero, so later reads come from memory and the next Save
    // writes them all. Only the coin result decides whether start values are needed.
    for (ECurrencyType type : kAllCurrencyTypes) {
        const std::optional<ScalableCurrency> saved = ReadSaved(type);
        if (type == ECurrencyType::coins) coinsRead = saved.has_value();
        (*_currencies)[type] = saved.value_or(ScalableCurrency::zero);
    }
    return coinsRead;
}

void CurrencyController::Load() { LoadBalances(); }

void CurrencyController::Save() {
    if (!_store)
        throw std::logic_error(
            "CurrencyController: no store to save the balances to; the currency controller "
            "must be created before balances change");
    // The balances are written as one group, so the save does not mix old and new amounts of
    // different currencies.
    engine::KeyValueStore::Transaction transaction(*_store);
    for (const auto& [type, amount] : *_currencies) {
        // The map may hold coins put since moving out. Writing them would make the next level find
        // a saved coin balance and skip its start values.
        if (type == ECurrencyType::coins && _coinsResetPending) continue;
        _store->SetString(PrefName(type), amount.ToString());
    }
    transaction.Commit();
}

void CurrencyController::ResetSaveables() {
    // Touches the store only; the held coins stay in the map until the caller clears it, and a
    // Save before that would write them back.
    if (_store) _store->DeleteKey(PrefName(ECurrencyType::coins));
}

// ---- level signals ----------------------------------------------------------------------

void CurrencyController::InitializeOnFirstRun() {
    // The view must be connected before LoadQuitTime, which may open the offline window: the
    // window's answers arrive through these subscriptions.
    SubscribeToUIProvider();
    // Offline revenue hooks in after the boosters, whose values it needs.
    if (_boostersHandler) _boostersHandler->Initialize();
    LoadQuitTime();
    // Replaces the first-run subscription, so later level loads refresh the view and offers
    // without repeating the setup. The level that triggered this call is handled by the direct
    // call below.
    _levelSet = LevelEvents::OnStaticTaskManagerSet.Connect(this, &CurrencyController::OnLevelLoaded);
    OnLevelLoaded();
}

void CurrencyController::OnLevelLoaded() {
    // Each restaurant brings its own view; its offers and window answer to this controller.
    SubscribeToUIProvider();
    const DLevelSettings* settings = LevelSettingsProvider::currentSettings();
    // Missing settings count as level 0, which has no offers under the default start level of 1.
    const int level = settings ? settings->level() : 0;
    // Only the hook changes here. The reference time and the last offer type survive a level
    // change, so the schedule continues where it was.
    if (level < _adOfferStartLevel) UpdateCallOffsetTimer = nullptr;
    else UpdateCallOffsetTimer = [this] { HandleOffsetTimer(); };
    CheckVisibleResources();
    UpdateUIProvider();
}

void CurrencyController::ReleaseUIProvider(const CurrencyControllerUIProvider* provider) {
    // The two pointers are checked separately because a new view may already be set while the
    // subscriptions still belong to the old one. A late release of the old view then leaves the
    // new one in place.
    if (_subscribedProvider == provider) {
        _providerSubscriptions.clear();
        _subscribedProvider = nullptr;
    }
    if (_uiProvider == provider) _uiProvider = nullptr;
}

void CurrencyController::SubscribeToUIProvider() {
    // Makes repeated calls harmless; the first level load makes two. A second set of subscriptions
    // would pay one accepted lump sum twice.
    if (_subscribedProvider == _uiProvider) return;
    _providerSubscriptions.clear();
    _subscribedProvider = _uiProvider;
    if (!_uiProvider) return;
    _providerSubscriptions.push_back(
        _uiProvider->OnOfflineRevenueNeedsToBeDoubled.Connect(this, &CurrencyController::DoubleLastOfflineRevenue));
    _providerSubscriptions.push_back(
        _uiProvider->OnNeedToPutOfflineRevenue.Connect(this, &CurrencyController::PutOfflineRevenue));
    _providerSubscriptions.push_back(
        _uiProvider->OnEnableDoubleIncome.Connect(this, &CurrencyController::EnableDoubleIncome));
    _providerSubscriptions.push_back(_uiProvider->OnAddIncome.Connect(this, &CurrencyController::AddIncome));
}

// ---- offline revenue --------------------------------------------------------------------

engine::SystemTimePoint CurrencyController::Now() { return engine().clock().LocalNow(); }

ScalableCurrency CurrencyController::AverageRevenuePerHour() const { return LevelQueries::AverageRevenuePerHour(); }

namespace {

// A restaurant whose boosters table has no offline boosters (or that has no boosters handler at
// all) earns nothing offline and offers no lump sum; said once, not on every frame.
float OfflineBoosterValue(float (*value)()) {
    if (!LevelQueries::HasBoosters()) return 0.0f;
    try {
        return value();
    } catch (const std::logic_error& e) {
        // Shared by the cap and the multiplier, so whichever fails first gives the single warning.
        static bool told = false;
        if (!told) engine::Log::Warning(std::string(e.what()) + "; no offline revenue or lump-sum offers");
        told = true;
        return 0.0f;
    }
}

}  // namespace

float CurrencyController::OfflineTimeCap() const {
    return OfflineBoosterValue(&LevelQueries::OfflineRevenueBoosterTime);
}

float CurrencyController::OfflineMultiplier() const {
    return OfflineBoosterValue(&LevelQueries::OfflineRevenueBoosterMultiplier);
}

ScalableCurrency CurrencyController::CalculateRevenue(float hours) const {
    // With 100 per hour, a cap of 2 hours and a multiplier of 0.5, ten hours away give 100 * 2 *
    // 0.5 = 100. A missing booster reads as 0 and makes the whole product zero.
    return AverageRevenuePerHour() * std::min(hours, OfflineTimeCap()) * OfflineMultiplier();
}

void CurrencyController::SaveQuitTime() {
    if (!_store) return;
    _store->SetString(_quitTimePrefName, PackedDateTime::LocalNow(engine().clock()).ToString());
}

void CurrencyController::LoadQuitTime() {
    if (_quitTimeLoaded || !_store) return;
    // Set before the text is examined, so a damaged or future time is not evaluated again on the
    // next call. Without a store the flag stays unset and a later call can still try.
    _quitTimeLoaded = true;
    if (!_store->HasKey(_quitTimePrefName)) return;
    const std::string text = _store->GetString(_quitTimePrefName, "");
    const std::optional<PackedDateTime> saved = PackedDateTime::Parse(text);
    if (!saved) {
        // Only a damaged save holds anything else; the launch goes on as after a fresh install.
        SavedValues::WarnRejected(_quitTimePrefName, SavedValues::QuotedText(text), "a packed date-time",
                                  "no offline revenue this time");
        return;
    }
    engine::DeviceClock& clock = engine().clock();
    _quitTime = saved->InForce(clock);
    // In whole seconds: a saved time centuries off the clock overflows a difference in the clock's nanoseconds.
    const auto elapsed = std::chrono::floor<std::chrono::seconds>(clock.LocalNow().time_since_epoch()) -
                         std::chrono::floor<std::chrono::seconds>(_quitTime->time_since_epoch());
    if (elapsed < elapsed.zero()) {
        // The clock was set back (or the save came from a device ahead of this one): paying for a
        // negative time away would take coins, and guessing a time would invent them.
        engine::Log::Warning("The device clock is " +
                             std::to_string(std::chrono::duration_cast<std::chrono::seconds>(-elapsed).count()) +
                             " s behind the saved quit time: no offline revenue this time");
        return;
    }
    // 59 seconds away pay nothing; 60 seconds are enough.
    if (elapsed < std::chrono::minutes(1)) return;
    const float hours = std::chrono::duration<float, std::ratio<3600>>(elapsed).count();
    const ScalableCurrency amount = CalculateRevenue(hours);
    if (amount <= ScalableCurrency::zero) return;
    // Splits the real time away for display, dropping seconds: 3 h 7 min 50 s shows as 3 and 7.
    // The payment uses the fractional, capped hours instead.
    const auto wholeMinutes = std::chrono::duration_cast<std::chrono::minutes>(elapsed).count();
    const HoursMinutes current{static_cast<int>(wholeMinutes / 60), static_cast<int>(wholeMinutes % 60)};
    const HoursMinutes maxTime{static_cast<int>(OfflineTimeCap()), 0};
    // Pending before the window shows: whatever closes it pays this.
    _lastOfflineRevenue = amount;
    _offlineRevenueOfLaunch = amount;
    if (_uiProvider) _uiProvider->UpdateAndOpenOfflineRevenueWindow(amount, current, HoursMinutes{0, 0}, maxTime);
}

void CurrencyController::DoubleLastOfflineRevenue() {
    // Pays nothing yet: a pending 300 becomes 600 and waits for PutOfflineRevenue.
    _lastOfflineRevenue = _lastOfflineRevenue * 2.0f;
    if (_offlineRevenueOfLaunch) _offlineRevenueOfLaunch = _lastOfflineRevenue;
}

void CurrencyController::PutOfflineRevenue() {
    const ScalableCurrency revenue = _lastOfflineRevenue;
    // Paid once: a second close, or the quit after it, finds nothing pending.
    _lastOfflineRevenue = ScalableCurrency::zero;
    if (revenue <= ScalableCurrency::zero) return;
    // The pending amount is already zero when this raises its events, so a listener that calls
    // back in cannot collect it again.
    PutCurrency(ECurrencyType::coins, revenue);
    engine::Log::Debug("<color=orange>Offline revenue added</color> " + revenue.ToString() + ", " +
                       GetCurrentBalance(ECurrencyType::coins).ToString());
}

// ---- offers -----------------------------------------------------------------------------

void CurrencyController::HandleOffsetTimer() {
    const engine::SystemTimePoint now = Now();
    // The schedule never sets its reference further ahead than an offset and a boost; beyond that the
    // clock was set back, and waiting for the old reference would stop the offers for as long.
    const auto furthestAhead = Minutes(_adOfferOffset + std::max(_adOfferActivityTime, 0.0f));
    // With the defaults the limit is 7.5 minutes. A reference an hour ahead is pulled back to now,
    // and the next offer follows after one offset.
    if (_lastAdOfferWasShown && *_lastAdOfferWasShown - now > furthestAhead) _lastAdOfferWasShown = now;
    // The reference is stored one offset ahead of the showing, so an offer at 10:00 stores
    // 10:02:30 and the next one is due at 10:05.
    if (_lastAdOfferWasShown && now - *_lastAdOfferWasShown < Minutes(_adOfferOffset)) return;
    // The type flips before its value is known. An empty turn returns without moving the
    // reference, so the next frame tries the other type.
    _lastOfferType = _lastOfferType == EAdOfferType::double_ ? EAdOfferType::amount : EAdOfferType::double_;
    if (_lastOfferType == EAdOfferType::double_) {
        // Also the length that HandleDoubleIncome later measures the boost against.
        _lastAdOfferTime = CalculateAdOfferTime();
        if (_lastAdOfferTime <= 0.0f) return;
        _lastAdOfferWasShown = now + Minutes(_adOfferOffset);
        if (_uiProvider)
            _uiProvider->ShowAddOffer(EAdOfferType::double_, _adOfferActivityTime, _adOfferShowTime * 60.0f);
    } else {
        _lastAdOfferIncome = CalculateAdOfferRevenue();
        if (_lastAdOfferIncome <= ScalableCurrency::zero) return;
        _lastAdOfferWasShown = now + Minutes(_adOfferOffset);
        // The show time is authored in minutes and passed in seconds, 2.5 becoming 150. The
        // schedule has already advanced, whether or not a view is there to show the offer.
        if (_uiProvider) _uiProvider->ShowAddOffer(EAdOfferType::amount, _lastAdOfferIncome, _adOfferShowTime * 60.0f);
    }
}

void CurrencyController::EnableDoubleIncome() {
    const engine::SystemTimePoint now = Now();
    // Taken at 10:00 with the defaults, this stores 10:07:30, and HandleOffsetTimer adds its own
    // offset before it fires, at 10:10.
    _lastAdOfferWasShown = now + Minutes(_adOfferOffset + _adOfferActivityTime);
    _lastDoubleIncomeStart = now;
    _doubleIncomeActive = true;
    UpdateCallDoubleIncome = [this] { HandleDoubleIncome(); };
}

void CurrencyController::HandleDoubleIncome() {
    const engine::SystemTimePoint now = Now();
    // A clock set back would make the boost last as long again: it runs its length from now at most.
    if (now < _lastDoubleIncomeStart) _lastDoubleIncomeStart = now;
    if (now - _lastDoubleIncomeStart < Minutes(_lastAdOfferTime)) return;
    _doubleIncomeActive = false;
    UpdateCallDoubleIncome = nullptr;
}

// Pays the amount worked out when the offer was shown, so a change in average revenue since then
// does not alter it.
void CurrencyController::AddIncome() { PutCurrency(ECurrencyType::coins, _lastAdOfferIncome); }

void CurrencyController::OnExpanse() {
    // The saved coins go first, then the held balances, and the flag is up before anything is
    // saved again. Gems lose only their entry in memory; BalanceOf still finds them in the store.
    ResetSaveables();
    _currencies->clear();
    _coinsResetPending = true;
    Save();
}

void CurrencyController::CheckVisibleResources() {
    if (!_uiProvider) return;
    for (ECurrencyType type : kAllCurrencyTypes) {
        const std::vector<ECurrencyType>& visibleCurrencies = *_visibleCurrencies;
        const bool visible =
            std::find(visibleCurrencies.begin(), visibleCurrencies.end(), type) != visibleCurrencies.end();
        // Types not in the list are hidden explicitly, so a newly arrived view does not depend on
        // its initial state.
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
        // Tests _live and not mere existence, since another inert copy must not stop this one from
        // taking over.
        if (other != this && other->_live) {
            // The surviving controller shows the balances on this restaurant's counters.
            if (_uiProvider) other->_uiProvider = _uiProvider;
            engine::Log::Debug("CurrencyController: another copy already keeps the balances; this one stays inert");
            return;
        }
    }
    _live = true;
    // Bound in Awake because Save throws without a store, and other objects may change balances as
    // soon as the level loads.
    UseStore(&engine().store());
    engine().DontDestroyOnLoad(gameObject());
    _levelSet = LevelEvents::OnStaticTaskManagerSet.Connect(this, &CurrencyController::InitializeOnFirstRun);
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

void CurrencyController::OnApplicationPause(bool paused) {
    // Coming back from a pause does nothing: the time away is evaluated once per launch, not on
    // each resume.
    if (!_live || !paused) return;
    SaveQuitTime();
}

void CurrencyController::OnApplicationQuit() {
    if (!_live) return;
    Save();
    SaveQuitTime();
    // Quitting with the window open pays its revenue once; a closed window has paid already.
    if (_lastOfflineRevenue > ScalableCurrency::zero) PutOfflineRevenue();
    Unsubscribe();
}

void CurrencyController::OnDestroy() {
    if (!_live) return;
    Unsubscribe();
    // Unbinds only this engine's store; one set separately through UseStore stays bound.
    if (_store == &engine().store()) _store = nullptr;
    // Doubled income ends with the timer that would have ended it.
    if (UpdateCallDoubleIncome) _doubleIncomeActive = false;
    UpdateCallDoubleIncome = nullptr;
    _live = false;
}

void CurrencyController::Unsubscribe() {
    _levelSet.Reset();
    _subscriptions.clear();
    _providerSubscriptions.clear();
    // Forgetting the view along with its subscriptions matters: otherwise SubscribeToUIProvider
    // would take it for connected and return early.
    _subscribedProvider = nullptr;
}

}  // namespace game
