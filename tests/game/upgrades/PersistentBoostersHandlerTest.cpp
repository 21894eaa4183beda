/*
 * Exercises the persistent boosters handler from its table to the save: levels restored from text,
 * cards filled and copied, upgrades paid in gems, and the pointer and event that follow the
 * balance. Most tests use a fixture with an engine over a recording store and a currency
 * controller and handler on one object; its Start sets the table and then initialises the handler.
 * BoosterTestCard records what the handler hands to a card. The table is held behind static
 * functions, so the fixture drops it after each test. The tests at the end read scenes from JSON
 * to check the wiring, the survival of scene loads and the destruction of scenes that fail
 * halfway.
 */
#include "game/upgrades/PersistentBoostersHandler.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneSerializer.h"
#include "game/app/MovingOutWindow.h"
#include "game/app/SceneController.h"
#include "game/core/orders/TaskManager.h"
#include "game/economy/CurrencyController.h"
#include "tests/game/common/RecordingStore.h"

namespace game {
namespace {

constexpr ECurrencyType gems = ECurrencyType::gems;
constexpr std::string_view kInfoKey = PersistentBoostersHandler::_persistentBostersInfo;

// A card that behaves as the handler expects of one, with the restaurant level set by the test.
class BoosterTestCard : public PersistentBoosterUIProvider {
public:
    // Static, so that one assignment reaches every card, including the copies the handler makes.
    // SetUp puts it back to 0.
    static inline int restaurantLevel = 0;

    const std::string& id() const override { return _id; }
    // The order matters: the unlock check at the end reads the level, price, values and unlock
    // level stored before it.
    void Initialize(const std::string& boosterId, const std::string& /*descriptionLocalizationId*/, const Icons& icons,
                    int currLevel, int unlockLevel, const ScalableCurrency& price, float currValue, float nextValue,
                    char valueChar) override {
        _id = boosterId;
        this->icons = icons;
        this->unlockLevel = unlockLevel;
        this->valueChar = valueChar;
        UpdateValues(currLevel, price, currValue, nextValue);
        CheckUnlockLevel();
    }
    void UpdateValues(int currLevel, const ScalableCurrency& price, float currValue, float nextValue) override {
        level = currLevel;
        this->price = price;
        this->currValue = currValue;
        this->nextValue = nextValue;
        // Equal values mean that the maximum is reached. This only ever turns the button off;
        // turning it on is left to CheckAvaliability.
        if (currValue == nextValue) buttonEnabled = false;
    }
    void MakeUnlocked() override { locked = false; }
    // A card counts as locked until its first upgrade, even if the restaurant level would allow
    // buying it. The button is then set from the current gems.
    void CheckUnlockLevel() override {
        ++unlockChecks;
        locked = level == 0;
        CheckAvaliability(CurrencyController::GetCurrentBalance(ECurrencyType::gems));
    }
    // The result tells whether the gems and the restaurant level suffice and leaves the maximum
    // out. The button also needs a next value that differs, so at the maximum the result can be
    // true with the button off.
    bool CheckAvaliability(const ScalableCurrency& amount) override {
        const bool result = amount >= price && restaurantLevel >= unlockLevel;
        buttonEnabled = result && currValue != nextValue;
        return result;
    }

    std::string _id;
    Icons icons;
    // Initialize is never handed -1 here, so the value marks a card that was not filled.
    int level = -1;
    int unlockLevel = 0;
    char valueChar = '?';
    ScalableCurrency price;
    float currValue = 0.0f;
    float nextValue = 0.0f;
    bool locked = true;
    bool buttonEnabled = false;
    // Counts the unlock checks, so a test can tell a check at a level load from the one during
    // filling.
    int unlockChecks = 0;
};

}  // namespace

// Registered, so that the handler can copy a card.
REGISTER_COMPONENT(BoosterTestCard, PersistentBoosterUIProvider);

namespace {

// The price of a level pays the step to the next one: tip goes from 5 to 7 for 2 gems and from 7
// to 9 for 4. The price of a last level, such as the 1000 of tip, pays for nothing. Every call
// builds new boosters, so levels reached in one table do not show up in another.
PersistentBoostersHandler::Boosters Table() {
    auto booster = [](std::string id, EPersistentBoosterTargetType target, EPersistentBoosterType type, int unlock,
                      std::vector<PersistentBoosterLevelInfo> levels) {
        auto b = std::make_shared<PersistentBooster>();
        b->id = std::move(id);
        // Reads the id back from the booster, because the parameter `id` was moved from in the
        // line above.
        b->descriptionLocalizationId = b->id + "_description";
        b->targetType = target;
        b->boosterType = type;
        b->unlockLevel = unlock;
        b->levelsInfo = std::move(levels);
        return b;
    };
    using T = EPersistentBoosterTargetType;
    using K = EPersistentBoosterType;
    // Only the multiplier has unlock level 1, so in restaurant level 0 it stays out of reach
    // whatever the gems.
    return {booster("tip", T::tip, K::amount, 0,
                    {{ScalableCurrency(2.0f), 5}, {ScalableCurrency(4.0f), 7}, {ScalableCurrency(1000.0f), 9}}),
            booster("offline_time", T::offlineRevenue, K::time, 0,
                    {{ScalableCurrency(3.0f), 2}, {ScalableCurrency(6.0f), 4}}),
            booster("offline_multiplier", T::offlineRevenue, K::amount, 1,
                    {{ScalableCurrency(5.0f), 1}, {ScalableCurrency(9.0f), 2}})};
}

}  // namespace

class PersistentBoostersHandlerTest : public ::testing::Test {
protected:
    // Leaves the handler subscribed but not initialised, so a test can still add cards, a pointer
    // or a save before calling Start.
    void SetUp() override {
        BoosterTestCard::restaurantLevel = 0;
        engine::GameObject& object = eng.CreateObject("Currency");
        object.AddComponent<CurrencyController>();
        handler = &object.AddComponent<PersistentBoostersHandler>();
        CurrencyController::ApplyLevelSettings({}, {});  // the balances of this fresh store: none
        eng.Tick(0.02f);                                 // Start: the handler subscribes
    }
    // Runs before the engine member is destroyed, so at that point the handler goes without a
    // table and the next test begins with none.
    void TearDown() override { PersistentBoostersHandler::NullBoosters(); }

    // `count` cards under one parent, authored on the handler.
    void AddCards(int count) {
        // Call it before Start, which fills the cards that are on the list at that time.
        engine::GameObject& window = eng.CreateObject("Boosters Window");
        for (int i = 0; i < count; ++i)
            Cards().push_back(&window.CreateChild("Card " + std::to_string(i)).AddComponent<BoosterTestCard>());
    }
    std::vector<PersistentBoosterUIProvider*>& Cards() { return handler->_uiProviders; }
    // The cast holds because each card in the fixture is a BoosterTestCard or a copy of one.
    BoosterTestCard& Card(std::size_t i) { return *static_cast<BoosterTestCard*>(handler->uiProviders().at(i)); }
    // Optional: the tests that do not call this run with no pointer set on the handler.
    void AddPush() {
        auto& push = eng.CreateObject("Push").AddComponent<engine::SkeletonAnimation>();
        push.SetSkeleton("UI/push");
        handler->_push = &push;
    }
    engine::GameObject& Push() { return handler->_push->gameObject(); }
    std::string PushAnimation() { return handler->_push->AnimationName(); }

    // The table has to come first, since Initialize reads the shipped asset when none is set.
    void Start(PersistentBoostersHandler::Boosters table = Table()) {
        PersistentBoostersHandler::SetBoosters(std::move(table));
        handler->Initialize();
    }
    // Gives the live booster, so a level set through it is the level the handler will save.
    static std::shared_ptr<PersistentBooster> Booster(const std::string& id) {
        return PersistentBoostersHandler::FindBooster(id);
    }
    static ScalableCurrency Gems() { return CurrencyController::GetCurrentBalance(gems); }
    // Skips the button, so an upgrade is attempted even where a player could not press it.
    void Buy(std::size_t card) { Card(card).UpgradeBooster(); }
    // The fallback tells a key that was never written from one that holds the empty text of an
    // empty table.
    std::string Saved() { return eng.store().GetString(kInfoKey, "<none>"); }
    // Static, because it is called to initialise the engine member, before the fixture object is
    // complete.
    static engine::EngineServices Recorded() {
        engine::EngineServices services;
        services.store = std::make_unique<game_test::RecordingStore>();
        return services;
    }
    // The cast relies on Recorded() having put this very type of store into the engine.
    game_test::RecordingStore& saves() { return static_cast<game_test::RecordingStore&>(eng.store()); }

    engine::Engine eng{Recorded()};
    PersistentBoostersHandler* handler = nullptr;
};

// The pairs give, per level, whether it is the maximum and which value comes next: 7 at level 0, 9
// at level 1, and at level 2 its own 9.
TEST(PersistentBoosterTest, TheLastLevelIsTheMaximumAndItsNextValueIsItsOwn) {
    // Copies the booster out, as the table around it is a temporary.
    PersistentBooster booster = *Table()[0];  // three levels: 5, 7, 9
    const std::vector<std::pair<bool, float>> expected = {{false, 7}, {false, 9}, {true, 9}};
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(booster.currLevel(), level);
        EXPECT_EQ(booster.reachedMaxLevel(), expected[level].first);
        EXPECT_EQ(booster.nextValue(), expected[level].second);
        // In the last round this is called at level 2, the maximum, and the check after the loop
        // expects the level to stay there.
        booster.UpgradeLevel();
    }
    EXPECT_EQ(booster.currLevel(), 2) << "an upgrade at the maximum changes nothing";
    // With three levels the valid range is 0 to 2, so 3 is the first number refused.
    EXPECT_THROW(booster.SetCurrentLevel(3), std::out_of_range);
}

// Checks the shipped data and the handler together: without a save every booster is at level 0,
// and the queries must return the first value of the matching booster.
TEST_F(PersistentBoostersHandlerTest, AFreshInstallRunsOnTheShippedTablesLevelZeroValues) {
    handler->Initialize();  // no table set: the shipped asset is read
    ASSERT_TRUE(PersistentBoostersHandler::hasBoosters());
    const auto tip = Booster(PersistentBoostersHandler::GetTipBoosterId());
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->targetType, EPersistentBoosterTargetType::tip);
    EXPECT_EQ(tip->unlockLevel, 0);
    EXPECT_GT(PersistentBoostersHandler::GetCurrentTipBoosterChance(), 0.0f) << "customers must be able to tip";
    EXPECT_EQ(PersistentBoostersHandler::GetCurrentTipBoosterChance(), tip->levelsInfo[0].value);
    int offline = 0;
    for (const auto& booster : PersistentBoostersHandler::boosters()) {
        SCOPED_TRACE(booster->id);
        EXPECT_EQ(booster->currLevel(), 0);
        for (std::size_t l = 1; l < booster->levelsInfo.size(); ++l) {
            // Values must rise strictly, because two equal neighbours would look like the maximum
            // to a card and turn its button off too early.
            EXPECT_GT(booster->levelsInfo[l].value, booster->levelsInfo[l - 1].value) << "level " << l;
            // The last level is left out, as its price is never paid and need not continue the
            // row.
            if (l + 1 < booster->levelsInfo.size()) {
                EXPECT_GT(booster->levelsInfo[l].price, booster->levelsInfo[l - 1].price) << "level " << l;
            }
        }
        if (booster->targetType != EPersistentBoosterTargetType::offlineRevenue) continue;
        ++offline;
        // The two offline boosters differ only in their type, which decides the query that must
        // find them.
        const float value = booster->boosterType == EPersistentBoosterType::time
                                ? PersistentBoostersHandler::GetCurrentOfflineRevenueBoosterTime()
                                : PersistentBoostersHandler::GetCurrentOfflineRevenueBoosterMultiplier();
        EXPECT_EQ(value, booster->levelsInfo[0].value);
    }
    EXPECT_EQ(offline, 2) << "a time and an amount booster for the offline revenue";
}

// The tip query tells two cases apart: no table at all gives 0, while a table without a tip
// booster is an error. The offline time query throws without a table. Setting a table is enough
// for the queries to work; no Initialize is needed.
TEST_F(PersistentBoostersHandlerTest, QueriesWithoutTheirBoosterFailButNoTableMeansNoTips) {
    EXPECT_EQ(PersistentBoostersHandler::GetCurrentTipBoosterChance(), 0.0f);
    EXPECT_THROW(PersistentBoostersHandler::GetCurrentOfflineRevenueBoosterTime(), std::logic_error);
    auto table = Table();
    // Leaves the two offline boosters, so table[0] below is "offline_time".
    table.erase(table.begin());  // no tip booster
    PersistentBoostersHandler::SetBoosters(table);
    EXPECT_THROW(PersistentBoostersHandler::GetCurrentTipBoosterChance(), std::logic_error);
    EXPECT_EQ(PersistentBoostersHandler::GetCurrentOfflineRevenueBoosterTime(), 2.0f);
    EXPECT_EQ(PersistentBoostersHandler::GetCurrentOfflineRevenueBoosterMultiplier(), 1.0f);
    // The same booster twice means the same id twice, which a table may not hold.
    EXPECT_THROW(PersistentBoostersHandler::SetBoosters({table[0], table[0]}), std::invalid_argument);
}

// Levels select the values: tip at level 2 gives 9 and offline_time at level 1 gives 4. A booster
// that the save does not mention starts at 0 and is written out with that level.
TEST_F(PersistentBoostersHandlerTest, SavedLevelsAreRestoredAndWrittenBackInTableOrder) {
    eng.store().SetString(kInfoKey, "tip=2 offline_time=1");
    Start();
    EXPECT_EQ(Booster("tip")->currLevel(), 2);
    EXPECT_EQ(Booster("offline_time")->currLevel(), 1);
    EXPECT_EQ(Booster("offline_multiplier")->currLevel(), 0);
    EXPECT_EQ(PersistentBoostersHandler::GetCurrentTipBoosterChance(), 9.0f);
    EXPECT_EQ(PersistentBoostersHandler::GetCurrentOfflineRevenueBoosterTime(), 4.0f);
    handler->Save();
    EXPECT_EQ(Saved(), "tip=2 offline_time=1 offline_multiplier=0");
    // An empty table still counts as a set one, so saving replaces the old text, unlike the case
    // where no table was ever loaded.
    PersistentBoostersHandler::SetBoosters({});
    handler->Save();
    EXPECT_EQ(Saved(), "") << "an empty table is the empty text";
}

// There are two grades of damage. One malformed piece voids the whole text, so "tip=1
// offline_time" leaves tip at 0. An unknown id or a level outside the table costs only its own
// entry, so "retired=3 tip=1" still restores tip to 1.
TEST_F(PersistentBoostersHandlerTest, DamagedSavedLevelsAreIgnoredWithAWarning) {
    struct Case {
        const char* saved;
        int tipLevel;
        int timeLevel;
        const char* warning;
    };
    const Case cases[] = {
        {"tip=1 offline_time", 0, 0, "not a list of id=level pairs"},
        {"tip=one", 0, 0, "not a list of id=level pairs"},
        {"=1 tip=1", 0, 0, "not a list of id=level pairs"},
        {"tip=1=2", 0, 0, "not a list of id=level pairs"},
        {"retired=3 tip=1", 1, 0, "no booster 'retired'"},
        {"tip=3 offline_time=1", 0, 1, "booster 'tip' has no level 3"},
        {"tip=-1 offline_time=1", 0, 1, "booster 'tip' has no level -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        eng.store().SetString(kInfoKey, c.saved);
        // A new table for every case, or levels restored by the case before would still be there.
        PersistentBoostersHandler::SetBoosters(Table());
        engine::LogCapture log;
        // Called directly, so the loading is tested apart from the rest of Initialize.
        handler->Load();
        EXPECT_EQ(Booster("tip")->currLevel(), c.tipLevel);
        EXPECT_EQ(Booster("offline_time")->currLevel(), c.timeLevel);
        EXPECT_TRUE(log.Contains(c.warning)) << log.Text();
    }
}

// The long run stands in turn for a piece without '=', an id and a level, so each kind of warning
// has to shorten what it quotes.
TEST_F(PersistentBoostersHandlerTest, HugeSavedLevelsAreReportedOnShortLines) {
    // 1 << 20 is 1,048,576 characters.
    const std::string megabyte(1 << 20, 'x');
    for (const std::string& saved : {"tip=1 " + megabyte, megabyte + "=1 offline_time=1", "tip=" + megabyte}) {
        // Only the start of the text goes into the trace, to keep a failure report readable.
        SCOPED_TRACE(saved.substr(0, 12));
        eng.store().SetString(kInfoKey, saved);
        PersistentBoostersHandler::SetBoosters(Table());
        engine::LogCapture log;
        handler->Load();
        EXPECT_TRUE(log.Contains(std::string(kInfoKey))) << log.Text().substr(0, 300);
        // The limit applies to everything logged by the load, not to a single line.
        EXPECT_LT(log.Text().size(), 400u) << log.Text().substr(0, 300);
        EXPECT_EQ(Booster("tip")->currLevel(), 0);
    }
}

// Destroying the handler saves the levels, but without a table there are none to write. A save at
// that point would wipe "tip=2", the player's progress.
TEST_F(PersistentBoostersHandlerTest, NothingIsWrittenBeforeTheTableIsLoaded) {
    eng.store().SetString(kInfoKey, "tip=2");
    eng.Destroy(handler->gameObject());
    EXPECT_EQ(Saved(), "tip=2");
}

// One authored card serves three boosters: the handler makes two copies under the same parent and
// fills the cards in table order.
TEST_F(PersistentBoostersHandlerTest, CardsAreFilledPerBoosterByCopyingTheLastOne) {
    AddCards(1);
    eng.store().SetString(kInfoKey, "tip=2");
    Start();
    ASSERT_EQ(handler->uiProviders().size(), 3u);
    const char* ids[] = {"tip", "offline_time", "offline_multiplier"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(Card(i).id(), ids[i]);
        // Tips are shown as a percentage and both offline values as a factor.
        EXPECT_EQ(Card(i).valueChar, i == 0 ? '%' : 'x');
        EXPECT_EQ(Card(i).gameObject().parent(), Card(0).gameObject().parent());
        EXPECT_EQ(Card(i).icons.first, std::string("Sprites/PersistentBoostersIcons/") + ids[i]);
        // The second icon is the locked one, whose name is that of the first with "_locked" added.
        EXPECT_EQ(Card(i).icons.second, std::string("Sprites/PersistentBoostersIcons/") + ids[i] + "_locked");
    }
    // At the maximum the next value is the current one.
    EXPECT_EQ(Card(0).level, 2);
    EXPECT_EQ(Card(0).currValue, 9.0f);
    EXPECT_EQ(Card(0).nextValue, 9.0f);
    // offline_time is at level 0, where the step from 2 to 4 costs 3 gems.
    EXPECT_EQ(Card(1).price, ScalableCurrency(3.0f));
    EXPECT_EQ(Card(1).nextValue, 4.0f);
}

// The first half has more cards than boosters. The second has no cards, and the queries must work
// all the same, because they depend on the table and not on the window.
TEST_F(PersistentBoostersHandlerTest, CardsBeyondTheBoostersAreHiddenAndNoCardsStillRecordTheIds) {
    AddCards(3);
    Start({Table()[0]});
    EXPECT_TRUE(Card(0).shown());
    EXPECT_FALSE(Card(1).shown());
    EXPECT_FALSE(Card(2).shown());

    Cards().clear();
    // Initialises the same handler a second time, now with three boosters and an empty card list,
    // where there is no card to copy.
    Start();
    EXPECT_TRUE(handler->uiProviders().empty());
    EXPECT_EQ(PersistentBoostersHandler::GetTipBoosterId(), "tip");
    EXPECT_EQ(PersistentBoostersHandler::GetCurrentOfflineRevenueBoosterMultiplier(), 1.0f);
}

// Follows one purchase through every place it shows: level, lock, balance, card values, button,
// save and query.
TEST_F(PersistentBoostersHandlerTest, TheFirstUpgradeUnlocksTheCardAndChargesLevelZerosPrice) {
    AddCards(1);
    Start();
    CurrencyController::PutCurrency(gems, ScalableCurrency(3.0f));
    ASSERT_TRUE(Card(0).locked);
    Buy(0);
    EXPECT_EQ(Booster("tip")->currLevel(), 1);
    EXPECT_FALSE(Card(0).locked);
    // 3 gems less the 2 that level 0 asks for. Charging the price of the level reached, 4, would
    // not even have been covered.
    EXPECT_EQ(Gems(), ScalableCurrency(1.0f));
    EXPECT_EQ(Card(0).level, 1);
    EXPECT_EQ(Card(0).price, ScalableCurrency(4.0f));
    EXPECT_EQ(Card(0).currValue, 7.0f);
    EXPECT_EQ(Card(0).nextValue, 9.0f);
    EXPECT_FALSE(Card(0).buttonEnabled) << "1 gem left does not cover 4";
    // The save lists all boosters after any upgrade, also those still at level 0.
    EXPECT_EQ(Saved(), "tip=1 offline_time=0 offline_multiplier=0");
    EXPECT_EQ(PersistentBoostersHandler::GetCurrentTipBoosterChance(), 7.0f);
}

TEST_F(PersistentBoostersHandlerTest, TheGemsPaidAndTheLevelBoughtAreOneCommit) {
    AddCards(1);
    Start();
    CurrencyController::PutCurrency(gems, ScalableCurrency(3.0f));
    // Counted after the gems were put in, so that this payment is not taken for part of the
    // purchase.
    const std::size_t before = saves().commitCount();
    Buy(0);
    EXPECT_EQ(saves().commitCount(), before + 1) << "a kill between two commits would take the gems for nothing";
    EXPECT_EQ(game_test::RecordingStore::Text(saves().committed(), kInfoKey),
              "tip=1 offline_time=0 offline_multiplier=0");
    EXPECT_EQ(game_test::RecordingStore::Text(saves().committed(), CurrencyController::PrefName(gems)),
              ScalableCurrency(1.0f).ToString());
}

// Looks at the committed save only: after the error it must show the gems from before the purchase
// and no levels.
TEST_F(PersistentBoostersHandlerTest, APurchaseStoppedByAnErrorSavesNeitherTheGemsNorTheLevel) {
    AddCards(1);
    Start();
    CurrencyController::PutCurrency(gems, ScalableCurrency(3.0f));
    // A copy, so later commits do not change what is compared against.
    const auto before = saves().committed();
    // A listener of the payment fails in the middle of the purchase.
    auto failing = CurrencyController::OnCurrencyWithdrawn.Connect(
        [](ECurrencyType, ScalableCurrency) { throw std::runtime_error("a listener fails"); });
    EXPECT_THROW(Buy(0), std::runtime_error);
    EXPECT_EQ(game_test::RecordingStore::Text(saves().committed(), CurrencyController::PrefName(gems)),
              game_test::RecordingStore::Text(before, CurrencyController::PrefName(gems)));
    // The key is absent altogether, as initialising the handler does not save and the purchase
    // never got to its commit.
    EXPECT_EQ(game_test::RecordingStore::Text(saves().committed(), kInfoKey), std::nullopt);
}

// Four presses, of which two count. The gems would cover the 1000 of the last level, so only the
// check for the maximum can stop the third press: the balance must end at 2000 - 2 - 4 = 1994.
TEST_F(PersistentBoostersHandlerTest, TheMaximumLevelsPriceIsNeverCharged) {
    AddCards(1);
    Start();
    CurrencyController::PutCurrency(gems, ScalableCurrency(2000.0f));
    for (int i = 0; i < 4; ++i) Buy(0);
    EXPECT_EQ(Booster("tip")->currLevel(), 2);
    EXPECT_EQ(Gems(), ScalableCurrency(2000.0f) - ScalableCurrency(2.0f) - ScalableCurrency(4.0f))
        << "not the 1000 of the last level";
    EXPECT_FALSE(Card(0).buttonEnabled);
}

TEST_F(PersistentBoostersHandlerTest, AnUpgradeTheGemsDoNotCoverIsIgnored) {
    AddCards(1);
    Start();
    CurrencyController::PutCurrency(gems, ScalableCurrency(1.0f));
    Buy(0);
    EXPECT_EQ(Booster("tip")->currLevel(), 0);
    EXPECT_EQ(Gems(), ScalableCurrency(1.0f));
    // A refused upgrade does not write the levels either, so the key is still missing.
    EXPECT_EQ(Saved(), "<none>");
}

// Walks through 0, 5 and 1 gems with prices of 2, 3 and 5, and watches the buttons, the pointer
// and the event together.
TEST_F(PersistentBoostersHandlerTest, ButtonsAndPointerFollowTheGemsAndTheUnlockLevel) {
    AddCards(1);
    AddPush();
    int avaliable = 0;
    // Kept in a variable because the same delegate is needed to unsubscribe. The event is static
    // and outlives the test, and a leftover subscriber would write to a counter that is gone.
    auto count = engine::Delegate<>::FromCallable([&avaliable] { ++avaliable; });
    PersistentBoostersHandler::OnAnyBoosterAvaliable += count;
    Start();
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(Card(i).buttonEnabled) << i;
    EXPECT_FALSE(Push().activeSelf());
    EXPECT_EQ(avaliable, 0);

    // Enough for every card, but the multiplier unlocks in the second restaurant.
    CurrencyController::PutCurrency(gems, ScalableCurrency(5.0f));
    EXPECT_TRUE(Card(0).buttonEnabled);
    EXPECT_TRUE(Card(1).buttonEnabled);
    // 5 gems do cover the price of 5, so it is the unlock level of 1 against restaurant level 0
    // that keeps this button off.
    EXPECT_FALSE(Card(2).buttonEnabled);
    EXPECT_TRUE(Push().activeSelf());
    EXPECT_EQ(PushAnimation(), "active_arrow");
    // Raised once for the change of the balance, although two cards became affordable.
    EXPECT_EQ(avaliable, 1);

    // Leaves 1 gem, less than the cheapest price of 2, so the pointer has to go as well.
    CurrencyController::WithdrawCurrency(gems, ScalableCurrency(4.0f));
    EXPECT_FALSE(Card(0).buttonEnabled);
    EXPECT_FALSE(Push().activeSelf());
    PersistentBoostersHandler::OnAnyBoosterAvaliable -= count;
}

// Restaurant upgrades are forgotten on a move, but these levels must outlast it. The events are
// raised by hand in the order of a move: loading starts, the player moves out, the new level's
// task manager is set.
TEST_F(PersistentBoostersHandlerTest, MovingOutKeepsTheLevelsAndTheNextLevelLoadUnlocksCards) {
    AddCards(1);
    eng.store().SetString(kInfoKey, "tip=1 offline_time=1");
    Start();
    CurrencyController::PutCurrency(gems, ScalableCurrency(5.0f));
    ASSERT_FALSE(Card(2).buttonEnabled);

    SceneController::OnStartLoadingScene.Invoke();
    MovingOutWindow::OnExpanse.Invoke();
    // Changed before the last event, since the cards compare their unlock level with it while that
    // event is handled.
    BoosterTestCard::restaurantLevel = 1;
    TaskManager::OnStaticTaskManagerSet.Invoke();
    EXPECT_EQ(Booster("tip")->currLevel(), 1);
    EXPECT_EQ(Booster("offline_time")->currLevel(), 1);
    EXPECT_EQ(Saved(), "tip=1 offline_time=1") << "unchanged until the next upgrade";
    EXPECT_TRUE(Card(2).buttonEnabled) << "the multiplier's unlock level is reached";
    // One check from filling the card and one from the level load.
    EXPECT_EQ(Card(2).unlockChecks, 2);
}

// Destruction does three things that are checked here: it writes the levels, hides the cards and
// drops the static table.
TEST_F(PersistentBoostersHandlerTest, DestroyingTheHandlerSavesHidesTheCardsAndForgetsTheTable) {
    AddCards(1);
    eng.store().SetString(kInfoKey, "offline_time=1");
    Start();
    // Set on the booster itself, which saves nothing, so "tip=2" can reach the store only through
    // the save made on destruction.
    PersistentBoostersHandler::FindBooster("tip")->SetCurrentLevel(2);
    // Taken beforehand, because Card() goes through the handler. The card sits on an object of its
    // own and is still there afterwards.
    const BoosterTestCard& card = Card(0);
    eng.Destroy(handler->gameObject());
    EXPECT_EQ(Saved(), "tip=2 offline_time=1 offline_multiplier=0");
    EXPECT_FALSE(PersistentBoostersHandler::hasBoosters());
    EXPECT_FALSE(card.shown());
}

// The real wiring: the handler on the currency controller's object, initialised at the first
// level load, surviving the next restaurant scene, whose own copy stays inert.
TEST(PersistentBoostersSceneTest, TheHandlerSurvivesLevelLoadsWithItsLevels) {
    // The currency controller refers to the handler on its own object through `_boostersHandler`.
    // The same text is loaded twice, so the second scene brings a second pair.
    const std::string scene = R"({ "scene": "S", "objects": [ { "id": 1, "name": "Currency", "components": [
        { "type": "CurrencyController", "fields": { "_boostersHandler": { "ref": 1, "component": "PersistentBoostersHandler" } } },
        { "type": "PersistentBoostersHandler" } ] } ] })";
    engine::Engine eng;
    // Has to be in the store before the first level load, which is when the handler reads the
    // levels.
    eng.store().SetString(kInfoKey, "tip=2");
    eng.LoadSceneFromJson("Level A", scene, "a.json");
    CurrencyController::ApplyLevelSettings({}, {});
    // Stands for the end of a level load and is what gets the handler initialised here; the test
    // never calls Initialize itself.
    TaskManager::OnStaticTaskManagerSet.Invoke();
    eng.Tick(0.02f);
    const auto first = eng.FindObjectsOfType<PersistentBoostersHandler>();
    ASSERT_EQ(first.size(), 1u);
    const float chance = PersistentBoostersHandler::GetCurrentTipBoosterChance();
    EXPECT_EQ(chance, PersistentBoostersHandler::FindBooster("tip")->levelsInfo[2].value);

    eng.LoadSceneFromJson("Level B", scene, "b.json");
    TaskManager::OnStaticTaskManagerSet.Invoke();
    eng.Tick(0.02f);
    const auto handlers = eng.FindObjectsOfType<PersistentBoostersHandler>();
    EXPECT_EQ(handlers.size(), 2u) << "the surviving one and the inert copy";
    // A count of two could also mean two new handlers, so the pointer from the first scene is
    // looked for among them.
    EXPECT_NE(std::find(handlers.begin(), handlers.end(), first[0]), handlers.end());
    // The same chance and level show that the second scene neither replaced the table nor reset
    // it.
    EXPECT_EQ(PersistentBoostersHandler::GetCurrentTipBoosterChance(), chance);
    EXPECT_EQ(PersistentBoostersHandler::FindBooster("tip")->currLevel(), 2);
}

}  // namespace game

namespace game {
namespace {

// A scene whose card list names an object that holds no card is refused with the field named;
// the handler already built when the reference fails is dropped with a hole in its list, which
// it must not touch.
TEST(PersistentBoostersHandlerSceneTest, ARefusedCardReferenceLeavesAHandlerThatDropsCleanly) {
    // Object 1 has no components, so the reference to a card on it cannot be resolved.
    const nlohmann::json document = nlohmann::json::parse(R"({
      "scene": "Holes",
      "objects": [
        { "id": 1, "name": "Not a card" },
        { "id": 2, "name": "Boosters", "components": [ { "type": "PersistentBoostersHandler", "fields": {
            "_uiProviders": [ { "ref": 1, "component": "PersistentBoosterUIProvider" } ] } } ] }
      ]
    })");
    // Declared outside the try block, so the engine outlives the scene. The scene is destroyed
    // while the exception is on its way to the handler below, which means the destruction under
    // test is over before the message is checked.
    engine::Engine eng;
    try {
        engine::Scene scene(eng, "Holes");
        engine::SceneSerializer::Read(eng, scene, document, "holes.json");
        ADD_FAILURE() << "the reference to an object without a card was read";
    } catch (const std::exception& e) {
        // The message must name the list entry and not just the list.
        EXPECT_NE(std::string(e.what()).find("_uiProviders[0]"), std::string::npos) << e.what();
    }
}

// The same refusal one entry later: the first card was resolved and is destroyed with the scene
// before the handler, which never held its list and so must not write into it (caught by the
// sanitizers, not by an assertion).
TEST(PersistentBoostersHandlerSceneTest, ARefusedSceneDropsResolvedCardsBeforeTheHandlerCleanly) {
    // Entry 0 refers to a real card and resolves, entry 1 does not. The error must therefore carry
    // index 1, with one card already found when the reading stops.
    const nlohmann::json document = nlohmann::json::parse(R"({
      "scene": "Gone",
      "objects": [
        { "id": 1, "name": "Boosters", "components": [ { "type": "PersistentBoostersHandler", "fields": {
            "_uiProviders": [ { "ref": 2, "component": "PersistentBoosterCard" },
                              { "ref": 3, "component": "PersistentBoosterCard" } ] } } ] },
        { "id": 2, "name": "Card", "components": [ { "type": "PersistentBoosterCard" } ] },
        { "id": 3, "name": "Not a card" }
      ]
    })");
    engine::Engine eng;
    try {
        // Local to the try block, so the error itself triggers the destruction of the card and the
        // handler.
        engine::Scene scene(eng, "Gone");
        engine::SceneSerializer::Read(eng, scene, document, "gone.json");
        ADD_FAILURE() << "the reference to an object without a card was read";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("_uiProviders[1]"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace game
