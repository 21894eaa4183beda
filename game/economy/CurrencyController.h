#pragma once
// The player's balances of coins and gems, for the whole run of the app.
//
// Everything that earns or spends goes through the static PutCurrency, WithdrawCurrency and
// GetCurrentBalance. Balances are saved after every change under "currencies_<name>" in the save
// form of ScalableCurrency ('.' on every device), read back when a level's settings are applied,
// and started from the level's start values while no coin balance is saved (a fresh game, or the
// first level after moving out). OnCurrencyPut and OnCurrencyWithdrawn let upgrades, boosters and
// stations re-check what the player can afford; the UI provider shows the counters.
//
// Rules that keep balances safe:
//   - A saved text that is not an amount (or a value saved as another type) counts as missing,
//     with a warning in the log: the game goes on, and a missing coin balance takes the level's
//     start value.
//   - A balance with no entry (before the first level's settings, or between moving out and the
//     next level's) reads as its saved amount, or zero when none is saved; puts and withdrawals
//     work on that. So gems put in that window add to the saved gems instead of replacing them.
//   - Between moving out and the next level's settings the coin balance is not written: coins
//     put then belong to the restaurant left behind, and the next one starts from its own start
//     values.
//
// Time-based income, read on the engine's device clock:
//   - Offline revenue: "quit_time" (a packed local date-time) is written whenever the app is
//     paused and when it quits, and read once per launch, at the first level load. A time away of
//     a minute or more is paid at the restaurant's average revenue per hour, up to the offline
//     booster's cap and times its multiplier; the window shows the real time away. The revenue is
//     paid when the window is closed (twice after doubling), or when the game quits with it open.
//     An unreadable "quit_time" counts as missing and a clock that went back before it pays
//     nothing; both are logged and the launch goes on.
//   - Offers, from level `_adOfferStartLevel` on: every `_adOfferOffset` minutes after the last
//     one shown (at once after a launch), alternately a lump sum of `_adOfferRevenueCalculationTime`
//     minutes of revenue (first) and `_adOfferActivityTime` minutes of doubled income, so two
//     offers are two offsets apart. Taking doubled income at T doubles coins until T + activity and
//     moves the next offer to T + activity + offset. A turn with nothing to offer is skipped at
//     once. Offers and doubled income live in memory only.
//
// The component lives across scene loads. Statics are shared by the whole run of an engine (they
// live in its session); they write to the key-value store of the live controller, bound when it
// is created, so a restaurant scene lists its currency controller before its task manager. A
// second copy brought by a later scene stays inert (the surviving one keeps the balances) until it
// is destroyed.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DeviceClock.h"
#include "engine/core/Event.h"
#include "engine/core/SessionEvent.h"
#include "engine/core/SessionValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/store/KeyValueStore.h"
#include "game/common/EAdOfferType.h"
#include "game/common/ECurrencyType.h"
#include "game/common/IPersistentBoostersHandler.h"
#include "game/common/ScalableCurrency.h"

namespace game {

class CurrencyControllerUIProvider;

class CurrencyController : public engine::Component {
public:
    // A currency's start balance in a level's settings.
    using SCurrency = game::SCurrency;

    static constexpr std::string_view _prefName = "currencies";
    static constexpr std::string_view _quitTimePrefName = "quit_time";

    // After every put: the type and the new balance.
    static inline engine::SessionEvent<ECurrencyType, ScalableCurrency> OnCurrencyPut;
    // After every withdrawal attempt, successful or not: the type and the balance after it.
    static inline engine::SessionEvent<ECurrencyType, ScalableCurrency> OnCurrencyWithdrawn;
    // The balance display must be refreshed.
    static inline engine::SessionEvent<> OnNeedUIUpdate;

    // Adds `value` (doubled for coins while double income is active), saves, then raises
    // OnNeedUIUpdate and OnCurrencyPut.
    static void PutCurrency(ECurrencyType type, const ScalableCurrency& value);
    // Takes `value` if the balance covers it (saves, raises OnNeedUIUpdate) and returns whether it
    // did; raises OnCurrencyWithdrawn in both cases.
    static bool WithdrawCurrency(ECurrencyType type, const ScalableCurrency& value);
    static ScalableCurrency GetCurrentBalance(ECurrencyType type);
    // Called when a level's settings are applied: loads the balances, takes the start values
    // when no coin balance is saved (nothing is saved until the next change), keeps the visible
    // currencies and raises OnNeedUIUpdate.
    static void ApplyLevelSettings(const std::vector<ECurrencyType>& visibleCurrencies,
                                   const std::vector<SCurrency>& currencies);

    // Reads every balance; a missing or unreadable one is zero.
    static void Load();
    // Writes every balance held, in one transaction.
    static void Save();
    // Deletes the saved coin balance; gems stay saved.
    static void ResetSaveables();

    // "currencies_coins", "currencies_gems".
    // A counters view that is going away.
    void ReleaseUIProvider(const CurrencyControllerUIProvider* provider);
    void setUIProvider(CurrencyControllerUIProvider* provider) { _uiProvider = provider; }
    // Doubled income: while on, every put of coins is doubled. Switched by the income offers.
    static void SetDoubleIncomeActive(bool active) { _doubleIncomeActive = active; }
    static bool doubleIncomeActive() { return _doubleIncomeActive; }
    static std::string PrefName(ECurrencyType type);
    // The store the statics save to; the live controller binds its engine's store when created.
    static void UseStore(engine::KeyValueStore* store);

    static void Fields(engine::FieldVisitor& v, CurrencyController& self);

    // Per-frame hooks, empty until set: the ad-offer timer and the double-income timer.
    std::function<void()> UpdateCallOffsetTimer;
    std::function<void()> UpdateCallDoubleIncome;

    // Handlers of the level-load and moving-out signals.
    void InitializeOnFirstRun();
    void OnLevelLoaded();
    void OnExpanse();
    void CheckVisibleResources();
    void UpdateUIProvider();

    // ---- offline revenue and offers ----
    // Writes "quit_time": the device's local time now.
    void SaveQuitTime();
    // Turns the time away since the saved "quit_time" into revenue and opens the window.
    void LoadQuitTime();
    // The average revenue per hour times min(hours, the offline cap) times the offline multiplier.
    ScalableCurrency CalculateRevenue(float hours) const;
    ScalableCurrency CalculateAdOfferRevenue() const {
        return CalculateRevenue(_adOfferRevenueCalculationTime / 60.0f);
    }
    float CalculateAdOfferTime() const { return _adOfferActivityTime; }
    // The window's answers: the revenue doubled, the revenue paid (then none is pending).
    void DoubleLastOfflineRevenue();
    void PutOfflineRevenue();
    // The offers taken: doubled income from now, the lump sum shown last.
    void EnableDoubleIncome();
    void AddIncome();
    // The frame hooks of the offer schedule and of doubled income.
    void HandleOffsetTimer();
    void HandleDoubleIncome();

    // The offline revenue shown and not yet paid (zero when none).
    const ScalableCurrency& lastOfflineRevenue() const { return _lastOfflineRevenue; }
    // The offline revenue of this launch as it is paid (doubled once doubled); nothing when the
    // launch found none.
    const std::optional<ScalableCurrency>& offlineRevenueOfLaunch() const { return _offlineRevenueOfLaunch; }
    EAdOfferType lastOfferType() const { return _lastOfferType; }
    const ScalableCurrency& lastAdOfferIncome() const { return _lastAdOfferIncome; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // What the estimates are made of: the level's average revenue per hour and the two offline
    // boosters (cap in hours, multiplier).
    virtual ScalableCurrency AverageRevenuePerHour() const;
    virtual float OfflineTimeCap() const;
    virtual float OfflineMultiplier() const;

private:
    friend class CurrencyControllerTest;

    // The saved balance of `type`, or nothing when none is saved or it cannot be read.
    static std::optional<ScalableCurrency> ReadSaved(ECurrencyType type);
    // The held balance; without an entry, the saved one or zero.
    static ScalableCurrency BalanceOf(ECurrencyType type);
    // Load(), telling whether a coin balance was read.
    static bool LoadBalances();
    void Unsubscribe();
    // Listens to the view's four events; again whenever a new restaurant brings its own view.
    void SubscribeToUIProvider();
    engine::SystemTimePoint Now();

    static inline engine::SessionValue<std::map<ECurrencyType, ScalableCurrency>> _currencies;
    static inline engine::SessionValue<bool> _doubleIncomeActive;
    static inline engine::SessionValue<std::vector<ECurrencyType>> _visibleCurrencies;
    static inline engine::SessionValue<engine::KeyValueStore*> _store;
    // Set by moving out, cleared by the next level's settings: coins are not written meanwhile.
    static inline engine::SessionValue<bool> _coinsResetPending;

    CurrencyControllerUIProvider* _uiProvider = nullptr;
    IPersistentBoostersHandler* _boostersHandler = nullptr;
    bool _live = false;  // false for an inert second copy
    // To the level-load signal: the first-run setup, replaced by the per-level refresh once done.
    engine::Subscription _levelSet;
    std::vector<engine::Subscription> _subscriptions;
    const CurrencyControllerUIProvider* _subscribedProvider = nullptr;
    std::vector<engine::Subscription> _providerSubscriptions;

    // Authored: the first level (from 0) with offers, and the schedule in minutes.
    int _adOfferStartLevel = 1;
    float _adOfferOffset = 2.5f;
    float _adOfferShowTime = 2.5f;
    float _adOfferActivityTime = 5.0f;
    float _adOfferRevenueCalculationTime = 10.0f;

    bool _quitTimeLoaded = false;  // offline revenue is evaluated once per launch
    std::optional<engine::SystemTimePoint> _quitTime;
    ScalableCurrency _lastOfflineRevenue;
    std::optional<ScalableCurrency> _offlineRevenueOfLaunch;
    EAdOfferType _lastOfferType = EAdOfferType::double_;
    // The schedule's reference time (it may lie ahead); none: the earliest date, so the first
    // check fires at once.
    std::optional<engine::SystemTimePoint> _lastAdOfferWasShown;
    engine::SystemTimePoint _lastDoubleIncomeStart{};
    float _lastAdOfferTime = 0.0f;
    ScalableCurrency _lastAdOfferIncome;
};

}  // namespace game
