/*
 * Checks how currency balances are started, changed, saved, reported and shown. The balances and
 * events are static but belong to the current engine, and every test gets its own engine with a
 * controller wired to a fake counter display and fake boosters. A typical test fills the store,
 * applies level settings, changes a balance and then compares three places: the balance in memory,
 * the text in the store and the recorded events. The order matters, because saved balances are
 * read when the settings are applied.
 */
#include "game/economy/CurrencyController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game/app/MovingOutWindow.h"
#include "game/core/orders/TaskManager.h"
#include "game/economy/CurrencyControllerUIProvider.h"
#include "game/upgrades/PersistentBoostersHandler.h"

namespace game {

namespace {

// Records what the controller shows.
class FakeCurrencyUI : public CurrencyControllerUIProvider {
public:
    void ShowCurrencyCounter(ECurrencyType type) override { calls.push_back("show " + std::string(ToString(type))); }
    void HideCurrencyCounter(ECurrencyType type) override { calls.push_back("hide " + std::string(ToString(type))); }
    std::vector<std::string> calls;
    std::vector<std::string> shown;

protected:
    void ShowAmount(ECurrencyType type, const ScalableCurrency& amount) override {
        shown.push_back(std::string(ToString(type)) + " " + amount.ToString());
    }
};

class FakeBoosters : public PersistentBoostersHandler {
public:
    // Only counts the calls, so a test can tell a single initialisation from a repeated one.
    void Initialize() override { ++initialized; }
    int initialized = 0;
};

using SCurrency = CurrencyController::SCurrency;
constexpr ECurrencyType coins = ECurrencyType::coins;
constexpr ECurrencyType gems = ECurrencyType::gems;

}  // namespace

class CurrencyControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine member already exists at this point, so this clears the statics of this
        // test's engine.
        ResetStatics();
        engine::GameObject& object = eng.CreateObject("Currency");
        ui = &object.AddComponent<FakeCurrencyUI>();
        boosters = &object.AddComponent<FakeBoosters>();
        controller = &object.AddComponent<CurrencyController>();
        // Both references are set before the tick, so that they are in place when the controller
        // starts.
        controller->_uiProvider = ui;
        controller->_boostersHandler = boosters;
        eng.Tick(0.02f);  // Start
        // Connected after the start, so the log holds nothing the start itself may raise.
        CurrencyController::OnCurrencyPut += engine::Delegate<ECurrencyType, ScalableCurrency>(&RecordPut);
        CurrencyController::OnCurrencyWithdrawn += engine::Delegate<ECurrencyType, ScalableCurrency>(&RecordWithdrawn);
        CurrencyController::OnNeedUIUpdate += engine::Delegate<>(&RecordUIUpdate);
    }
    void TearDown() override {
        // A delegate built anew from the same function equals the connected one, so it can be used
        // to remove it.
        CurrencyController::OnCurrencyPut -= engine::Delegate<ECurrencyType, ScalableCurrency>(&RecordPut);
        CurrencyController::OnCurrencyWithdrawn -= engine::Delegate<ECurrencyType, ScalableCurrency>(&RecordWithdrawn);
        CurrencyController::OnNeedUIUpdate -= engine::Delegate<>(&RecordUIUpdate);
        // The log is a function-level static that outlives the fixture; without this, the next
        // test would begin with old entries.
        events().clear();
    }
    static void ResetStatics() {
        CurrencyController::_currencies->clear();
        CurrencyController::_doubleIncomeActive = false;
        CurrencyController::_visibleCurrencies->clear();
        CurrencyController::_coinsResetPending = false;
    }
    // Sets the flag directly, so tests need no running offer or timer to get double income.
    static void SetDoubleIncome(bool active) { CurrencyController::_doubleIncomeActive = active; }

    static std::vector<std::string>& events() {
        static std::vector<std::string> log;
        return log;
    }
    static void RecordPut(ECurrencyType t, ScalableCurrency balance) {
        events().push_back("put " + std::string(ToString(t)) + " " + balance.ToString());
    }
    static void RecordWithdrawn(ECurrencyType t, ScalableCurrency balance) {
        events().push_back("withdrawn " + std::string(ToString(t)) + " " + balance.ToString());
    }
    static void RecordUIUpdate() { events().push_back("ui"); }

    std::string Saved(ECurrencyType type) {
        return eng.store().GetString(CurrencyController::PrefName(type), "<none>");
    }
    static std::string Balance(ECurrencyType type) { return CurrencyController::GetCurrentBalance(type).ToString(); }
    // Takes the start values first, the reverse of the call it makes, so that most tests can leave
    // out the visible currencies. By default both are visible.
    static void Apply(std::vector<SCurrency> start, std::vector<ECurrencyType> visible = {coins, gems}) {
        CurrencyController::ApplyLevelSettings(visible, start);
    }

    engine::Engine eng;
    FakeCurrencyUI* ui = nullptr;
    FakeBoosters* boosters = nullptr;
    CurrencyController* controller = nullptr;
};

TEST_F(CurrencyControllerTest, KeysAreTheStemAndTheCurrencyName) {
    EXPECT_EQ(CurrencyController::PrefName(coins), "currencies_coins");
    EXPECT_EQ(CurrencyController::PrefName(gems), "currencies_gems");
}

TEST_F(CurrencyControllerTest, FreshInstallStartsFromTheStartValuesAndTheFirstPutWritesBoth) {
    // Coins are listed twice, so the start value is 20, not 10 and not the sum 30.
    Apply({{coins, 10.0f}, {gems, 3.0f}, {coins, 20.0f}});  // a later entry wins
    EXPECT_EQ(Balance(coins), "20");
    EXPECT_EQ(Balance(gems), "3");
    EXPECT_FALSE(eng.store().HasKey("currencies_coins"));  // nothing saved until a change

    // 20 + 5 gives 25. Gems were not touched, yet their start value 3 is saved too: one change
    // writes all balances.
    CurrencyController::PutCurrency(coins, ScalableCurrency(5.0f));
    EXPECT_EQ(Saved(coins), "25");
    EXPECT_EQ(Saved(gems), "3");
}

TEST_F(CurrencyControllerTest, SavedBalancesWinOverStartValues) {
    eng.store().SetString("currencies_coins", "1.5a");
    eng.store().SetString("currencies_gems", "7");
    Apply({{coins, 10.0f}, {gems, 100.0f}});
    EXPECT_EQ(Balance(coins), "1.5a");
    EXPECT_EQ(Balance(gems), "7");
}

TEST_F(CurrencyControllerTest, PutAddsSavesAndRaisesUIUpdateThenPutWithTheNewBalance) {
    Apply({{coins, 999.0f}});
    // Applying the settings raises an event of its own, which would otherwise come first in the
    // comparison below.
    events().clear();
    // 999 + 2 is 1001, which is written as "1a" because the suffix a stands for thousands.
    // Listeners receive this new balance, not the 2 that was added.
    CurrencyController::PutCurrency(coins, ScalableCurrency(2.0f));
    EXPECT_EQ(events(), (std::vector<std::string>{"ui", "put coins 1a"}));
    EXPECT_EQ(Saved(coins), "1a");
    EXPECT_EQ(ui->coinsAmount().ToString(), "1a");  // the counter follows
}

TEST_F(CurrencyControllerTest, DoubleIncomeDoublesCoinsOnly) {
    Apply({});
    // Set after the settings are applied and before the puts, so only the puts are affected: 50
    // coins become 100 and 50 gems stay 50.
    SetDoubleIncome(true);
    CurrencyController::PutCurrency(coins, ScalableCurrency(50.0f));
    CurrencyController::PutCurrency(gems, ScalableCurrency(50.0f));
    EXPECT_EQ(Balance(coins), "100");
    EXPECT_EQ(Balance(gems), "50");
    // Entry 0 comes from applying the settings and entry 1 is the display update of the coin put,
    // so entry 2 is the put itself, reporting the doubled balance.
    EXPECT_EQ(events()[2], "put coins 100");
}

// A withdrawal is all or nothing. A refused one still raises the withdrawn event with the
// unchanged balance but no display update, so a listener cannot take that event as proof that
// money was spent.
TEST_F(CurrencyControllerTest, Withdrawals) {
    struct Case {
        float balance;
        float amount;
        bool taken;
        const char* after;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {30.0f, 12.0f, true, "18", {"ui", "withdrawn coins 18"}},
        {30.0f, 30.0f, true, "0", {"ui", "withdrawn coins 0"}},  // exactly the balance leaves zero
        {30.0f, 31.0f, false, "30", {"withdrawn coins 30"}},     // refused: unchanged, still reported
        {0.0f, 0.0f, true, "0", {"ui", "withdrawn coins 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " - " + std::to_string(c.amount));
        // Taken withdrawals save the balance, and a saved balance wins over the start value, so
        // the next case would otherwise begin with the previous result.
        eng.store().DeleteAll();
        Apply({{coins, c.balance}});
        events().clear();
        EXPECT_EQ(CurrencyController::WithdrawCurrency(coins, ScalableCurrency(c.amount)), c.taken);
        EXPECT_EQ(Balance(coins), c.after);
        EXPECT_EQ(events(), c.events);
        // After 30 - 12 the store holds "18". After the refused 31 from 30 the key does not even
        // exist, since the store was emptied and nothing changed.
        EXPECT_EQ(Saved(coins), c.taken ? c.after : "<none>");  // a refused withdrawal saves nothing
    }
}

TEST_F(CurrencyControllerTest, MovingOutDeletesCoinsKeepsGemsAndTheNextLevelStartsAfresh) {
    Apply({{coins, 10.0f}});
    // Makes sure there are saved coins to delete: 10 + 500 is written as 510 before the player
    // moves out.
    CurrencyController::PutCurrency(coins, ScalableCurrency(500.0f));
    CurrencyController::PutCurrency(gems, ScalableCurrency(8.0f));

    // Raises the event directly, so no window is needed to test how the controller reacts to
    // moving out.
    MovingOutWindow::OnExpanse.Invoke();
    EXPECT_FALSE(eng.store().HasKey("currencies_coins"));
    EXPECT_EQ(Saved(gems), "8");

    // Gems have no start value here and still come out as 8, carried over from the previous level.
    Apply({{coins, 40.0f}});
    EXPECT_EQ(Balance(coins), "40");
    EXPECT_EQ(Balance(gems), "8");
}

TEST_F(CurrencyControllerTest, BetweenMovingOutAndTheNextLevelMissingBalancesActAsZeroOrSaved) {
    Apply({{coins, 10.0f}});
    // This put also saves the 10 coins, so the later checks for a missing coin key show a real
    // deletion.
    CurrencyController::PutCurrency(gems, ScalableCurrency(8.0f));
    MovingOutWindow::OnExpanse.Invoke();
    events().clear();

    EXPECT_EQ(Balance(coins), "0");
    // Gems are looked up in the store when no balance is held in memory, while coins count as 0
    // because their key is gone.
    EXPECT_EQ(Balance(gems), "8");  // still saved
    EXPECT_FALSE(CurrencyController::WithdrawCurrency(coins, ScalableCurrency(1.0f)));
    EXPECT_EQ(events(), (std::vector<std::string>{"withdrawn coins 0"}));

    // 8 + 2 gives 10. Starting from zero instead would overwrite the saved gems with 2.
    CurrencyController::PutCurrency(gems, ScalableCurrency(2.0f));  // adds to the saved gems
    EXPECT_EQ(Saved(gems), "10");
    // Until the next level is applied, coins change in memory only: 3 come in and 1 goes out, and
    // neither step writes the key. Saving them would carry the old restaurant's coins into the
    // next one.
    CurrencyController::PutCurrency(coins, ScalableCurrency(3.0f));  // coins of the restaurant left behind
    EXPECT_EQ(Balance(coins), "3");
    EXPECT_FALSE(eng.store().HasKey("currencies_coins"));
    EXPECT_TRUE(CurrencyController::WithdrawCurrency(coins, ScalableCurrency(1.0f)));
    EXPECT_FALSE(eng.store().HasKey("currencies_coins"));

    // Drops the 2 coins left over from the gap. The put after it is saved again, as 40 + 1 = 41,
    // so applying a level is what ends the pause in saving coins.
    Apply({{coins, 40.0f}});  // the next restaurant starts from its own start value
    EXPECT_EQ(Balance(coins), "40");
    EXPECT_EQ(Balance(gems), "10");
    CurrencyController::PutCurrency(coins, ScalableCurrency(1.0f));
    EXPECT_EQ(Saved(coins), "41");
}

// No settings are applied here, so the put itself must fetch the saved balance: 12 + 3 is 15.
// Without that it would save 3 and lose the rest.
TEST_F(CurrencyControllerTest, BeforeAnyLevelAPutOfGemsAddsToTheSavedGems) {
    eng.store().SetString("currencies_gems", "12");
    CurrencyController::PutCurrency(gems, ScalableCurrency(3.0f));
    EXPECT_EQ(Saved(gems), "15");
}

TEST_F(CurrencyControllerTest, SavedTextAlwaysUsesADotAndReadsWithEitherSeparator) {
    // The separator is not part of the engine's state, so the old one is put back at the end for
    // the tests that follow.
    const char previous = ScalableCurrency::DisplayDecimalSeparator();
    ScalableCurrency::SetDisplayDecimalSeparator(',');  // a device that writes decimals with a comma
    eng.store().SetString("currencies_coins", "1,25a");
    eng.store().SetString("currencies_gems", "2.5b");
    Apply({});
    EXPECT_EQ(Balance(coins), "1.25a");
    EXPECT_EQ(Balance(gems), "2.5b");
    // 1.25a is 1250, and 250 more make 1500, saved as "1.5a". The dot in the store does not depend
    // on the display separator, so a save reads the same under any setting.
    CurrencyController::PutCurrency(coins, ScalableCurrency(250.0f));
    EXPECT_EQ(Saved(coins), "1.5a");
    EXPECT_EQ(Saved(gems), "2.5b");
    ScalableCurrency::SetDisplayDecimalSeparator(previous);
}

TEST_F(CurrencyControllerTest, UnreadableSavedBalancesCountAsMissing) {
    struct Case {
        const char* what;
        std::function<void(engine::KeyValueStore&)> save;
        // Whether the log must name the key. It is compared for equality below, so an unexpected
        // warning fails the case just as a missing one does.
        bool warns;
    };
    const Case cases[] = {
        {"not an amount", [](engine::KeyValueStore& s) { s.SetString("currencies_coins", "lots"); }, true},
        {"upper-case suffix", [](engine::KeyValueStore& s) { s.SetString("currencies_coins", "5A"); }, true},
        {"two separators", [](engine::KeyValueStore& s) { s.SetString("currencies_coins", "1.2.3a"); }, true},
        {"empty", [](engine::KeyValueStore& s) { s.SetString("currencies_coins", ""); }, false},
        {"stored as a number", [](engine::KeyValueStore& s) { s.SetInt("currencies_coins", 500); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng.store().DeleteAll();
        c.save(eng.store());
        // A good balance next to the bad one shows that the trouble with coins does not spread to
        // gems.
        eng.store().SetString("currencies_gems", "4");
        engine::LogCapture log;
        ASSERT_NO_THROW(Apply({{coins, 10.0f}}));
        EXPECT_EQ(Balance(coins), "10");  // the start value, as for a fresh game
        EXPECT_EQ(Balance(gems), "4");
        EXPECT_EQ(log.Contains("currencies_coins"), c.warns) << log.Text();
        // Start value 10 plus 1 gives 11, written as text over whatever was there, including the
        // value stored as a number.
        CurrencyController::PutCurrency(coins, ScalableCurrency(1.0f));
        EXPECT_EQ(Saved(coins), "11");  // the next save repairs it
    }
}

TEST_F(CurrencyControllerTest, FirstLevelLoadInitialisesOnceAndEveryLoadShowsTheLevelsCounters) {
    // Visibility affects only the counters: gems are hidden, yet their balance of 2 is kept and
    // passed to the display.
    Apply({{coins, 10.0f}, {gems, 2.0f}}, {coins});
    // Stands for a loaded level. The controller reacts to it by showing or hiding counters, and on
    // the first one also by initialising the boosters.
    TaskManager::OnStaticTaskManagerSet.Invoke();
    EXPECT_EQ(boosters->initialized, 1);
    EXPECT_EQ(ui->calls, (std::vector<std::string>{"show coins", "hide gems"}));
    EXPECT_EQ(ui->coinsAmount().ToString(), "10");
    EXPECT_EQ(ui->gemsAmount().ToString(), "2");

    // Cleared so that the second load is judged by its own calls. The boosters' count is left
    // alone, because it has to stay at 1 over both loads.
    ui->calls.clear();
    Apply({}, {coins, gems});
    TaskManager::OnStaticTaskManagerSet.Invoke();
    EXPECT_EQ(boosters->initialized, 1);
    EXPECT_EQ(ui->calls, (std::vector<std::string>{"show coins", "show gems"}));
}

TEST_F(CurrencyControllerTest, FrameHooksRunOffersThenDoubleIncome) {
    std::vector<std::string> calls;
    // A frame with no hooks set must pass without trying to call them.
    eng.Tick(0.02f);
    EXPECT_TRUE(calls.empty());  // both empty at creation: nothing to run
    controller->UpdateCallOffsetTimer = [&] { calls.push_back("offers"); };
    controller->UpdateCallDoubleIncome = [&] { calls.push_back("double"); };
    eng.Tick(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"offers", "double"}));
}

TEST_F(CurrencyControllerTest, SurvivesSceneLoadsAndASecondCopyStaysInert) {
    Apply({{coins, 10.0f}});
    // The new scene contains no objects, so finding the same controller afterwards proves that it
    // was carried over and not created again.
    eng.LoadSceneFromJson("Level 1", R"({ "scene": "Level 1", "objects": [] })", "Level 1.json");
    EXPECT_EQ(eng.FindObjectOfType<CurrencyController>(), controller);

    // A second controller, as a scene with its own copy would bring. It must not answer level
    // loads, and destroying it must not detach the store that the first one uses.
    auto& copy = eng.CreateObject("Currency copy").AddComponent<CurrencyController>();
    eng.Tick(0.02f);
    TaskManager::OnStaticTaskManagerSet.Invoke();
    EXPECT_EQ(boosters->initialized, 1);  // only the surviving controller answers
    eng.Destroy(copy.gameObject());
    // 10 + 1 is saved as 11 in the engine's store, which shows that the binding outlived the copy.
    CurrencyController::PutCurrency(coins, ScalableCurrency(1.0f));  // still saved to the live store
    EXPECT_EQ(Saved(coins), "11");
}

TEST_F(CurrencyControllerTest, QuitSavesAndLeavesNoSubscriptions) {
    Apply({{coins, 10.0f}});
    // No balance changed before this, so the saved 10 can only come from quitting.
    eng.Quit();
    EXPECT_EQ(Saved(coins), "10");
    // The events are static, so a listener left behind would point to a controller that has
    // stopped. The zero counts show that it removed itself.
    EXPECT_EQ(TaskManager::OnStaticTaskManagerSet.Count(), 0u);
    EXPECT_EQ(MovingOutWindow::OnExpanse.Count(), 0u);
    EXPECT_EQ(CurrencyController::OnNeedUIUpdate.Count(), 1u);  // only the test's own recorder
}

TEST_F(CurrencyControllerTest, ABalanceChangeWithoutAStoreIsAWiringError) {
    // Destroying the controller takes the store binding with it. A change then throws because it
    // could not be saved, whereas reading a balance stays allowed and gives zero.
    eng.Destroy(controller->gameObject());
    EXPECT_THROW(CurrencyController::PutCurrency(coins, ScalableCurrency(1.0f)), std::logic_error);
    EXPECT_EQ(CurrencyController::GetCurrentBalance(gems), ScalableCurrency::zero);
}

}  // namespace game
