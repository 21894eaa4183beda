/*
 * Follows a single production line from its settings and saved state through purchase, upgrades,
 * stars and station deliveries to saving and destruction. LoadLine subscribes to the events,
 * applies the settings and then loads the saved values; StartLine adds the first frame, in which
 * the components start. Coins act on the line through balance changes, and the events it raises
 * are collected in one record that tests clear when they need a fresh count. Reload tests copy the
 * line's keys into a new store and bring up the same settings in a new engine. Where several cases
 * share one test, each has its own engine.
 */
#include "game/core/stations/FactoryHandler.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StationsTestScene.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/Factory.h"
#include "game/economy/CurrencyController.h"
#include "game/world/StateController.h"

namespace stations_test {
namespace {

using game::ECurrencyType;
using game::EFactoryHandlerStatus;
using game::EFactoryStatus;
using game::EResourceType;
using game::Factory;
using game::FactoryHandler;
using game::FactorySettings;
using game::IntPair;
using game::ScalableCurrency;

// Everything the line tells the outside, in the order it happens.
struct LineEvents {
    int upgrades = 0;
    int boxes = 0;
    int infoToggles = 0;
    int openToggles = 0;
    // Holds a pair of null pointers for the report a line makes at its start, so tests that count
    // unpacked stations clear the list first.
    std::vector<std::pair<Factory*, game::Resource*>> opened;
    // The first flag says that something can be paid for, the second that it is an upgrade of an
    // opened line. {true, false} thus means the purchase of an offered line is affordable.
    std::vector<std::pair<bool, bool>> checks;
    // The star count and the progress towards the next star, in the form the info bubble receives
    // them.
    std::vector<std::pair<std::optional<IntPair>, std::optional<float>>> bubbles;
};

class FactoryHandlerTest : public StationsFixture {
protected:
    void SetUp() override {
        StationsFixture::SetUp();
        // These scenes hold a line without a controller, so nothing else sets this static reward.
        // Setting it here keeps the gem counts independent of tests that ran earlier.
        game::FactoriesController::gemsCountForFactoryHandlersUpgrade = ScalableCurrency(2.0f);
    }

    // A line as the factories controller brings it up: settings applied, then loaded; its
    // components have not started yet.
    FactoryHandler& LoadLine(const FactorySettings& settings, LineOptions options = LineOptions()) {
        // The type in the settings replaces the one in the options. LineOptions(coffee, 2)
        // together with hotDog settings gives a hotDog line with two stations.
        options.type = settings.type;
        SceneBuilder scene;
        scene.AddLine(options);
        LoadScene(scene.Json());
        line = eng->FindObjectOfType<FactoryHandler>();
        // The recorder is attached before loading because a line configured as opened delivers its
        // first station during Load, and that box is counted too.
        Record(*line);
        // The configured values go in first and the saved ones are read over them. In this order a
        // saved level or price wins, and a value missing from the store leaves the configured one
        // in place.
        line->ApplySettings(settings);
        line->Load();
        return *line;
    }
    FactoryHandler& StartLine(const FactorySettings& settings, LineOptions options = LineOptions()) {
        LoadLine(settings, options);
        // Line and station state machines start in this frame. A test that needs the state
        // straight after loading uses LoadLine instead.
        eng->Tick(0.02f);
        return *line;
    }

    // The upgrade callback compares its argument with the member `line`, so that member has to be
    // set before the line can upgrade.
    void Record(FactoryHandler& h) {
        h.OnFactoryHandlerUpgrade += engine::Delegate<FactoryHandler*>::FromCallable([this](FactoryHandler* l) {
            EXPECT_EQ(l, line);
            ++events.upgrades;
        });
        h.OnNewFactoryInBoxCame += engine::Delegate<>::FromCallable([this] { ++events.boxes; });
        h.OnToggleUIInfoBubble += engine::Delegate<>::FromCallable([this] { ++events.infoToggles; });
        h.OnToggleUIOpenBubble += engine::Delegate<>::FromCallable([this] { ++events.openToggles; });
        h.OnAnyFactoryOpened += engine::Delegate<Factory*, game::Resource*>::FromCallable(
            [this](Factory* f, game::Resource* r) { events.opened.emplace_back(f, r); });
        h.OnUpgradeAvaliableCheck +=
            engine::Delegate<bool, bool>::FromCallable([this](bool a, bool o) { events.checks.emplace_back(a, o); });
        h.OnUpdateUIInfoBubble += engine::Delegate<std::optional<IntPair>, std::optional<float>>::FromCallable(
            [this](std::optional<IntPair> s, std::optional<float> p) { events.bubbles.emplace_back(s, p); });
    }

    void UpgradeTo(int level) {
        while (line->level() < level) {
            const int before = line->level();
            line->UpgradeFactoryHandler();
            // Stops the loop when an upgrade is refused, which would otherwise repeat without end.
            // The assertion leaves this helper and marks the test as failed, but the calling test
            // goes on.
            ASSERT_EQ(line->level(), before + 1) << "upgrade refused";
        }
    }
    // Upgrades with every new station unpacked at once, as a player would.
    void UpgradeUnpackingTo(int level) {
        // The loop ends only when the level is reached, so the coins and the maximum level must
        // allow it.
        while (line->level() < level) {
            line->UpgradeFactoryHandler();
            eng->Tick(0.02f);  // a new station's state machine starts with the next frame
            // Undelivered stations are inactive and are passed over. The state check matters
            // because a tap on a station that is already unpacked opens the info bubble instead.
            for (Factory* f : line->factories())
                if (f->gameObject().activeSelf() && f->stateController()->currentState() == Factory::_boxState)
                    f->OnMouseClick();
        }
    }

    std::pair<bool, bool> LastCheck() const {
        // With no check recorded the answer is {false, false}, the same as for a check that found
        // nothing affordable.
        return events.checks.empty() ? std::pair{false, false} : events.checks.back();
    }
    unsigned LineState() const { return line->stateController()->currentState(); }

    // Works on a copy, so it can be wrapped directly around a LineSettings call and leaves
    // settings held by a test untouched.
    static FactorySettings Opened(FactorySettings s) {
        s.openedAtStart = true;
        return s;
    }
    static FactorySettings Offered(FactorySettings s) {
        s.avaliableAtStart = true;
        return s;
    }

    // Owned by the scene and found again at each load; after a new engine has started, the old
    // pointer must not be used.
    FactoryHandler* line = nullptr;
    LineEvents events;
};

// Enough coins for the long upgrade runs below, so that a refused upgrade there cannot be a matter
// of money.
const ScalableCurrency kPlenty(1.0f, "e");

// ---- stars and progress steps -----------------------------------------------------------

TEST_F(FactoryHandlerTest, WorkedExampleOfStarsAndProgressSteps) {
    StartLine(Opened(LineSettings(EResourceType::coffee, {10, 25, 50})), LineOptions(EResourceType::coffee, 3));
    SetBalance(ECurrencyType::coins, kPlenty);
    struct Checkpoint {
        int level;
        IntPair stars;
        IntPair steps;
        float progress;
        float priceMultiplier;
        int factoriesOpened;
        float gems;
    };
    // Each star doubles the price multiplier, adds a delivery and pays 2 gems. Progress is
    // measured between two steps: level 11 is (11 - 10) / (25 - 10) = 1/15, while level 5 counts
    // from 1 and gives 4/9. After the last star at 50 the steps go on every 25 levels with no
    // further reward. The fourth delivery is counted although the line has three stations.
    const Checkpoint checkpoints[] = {
        {1, {0, 0}, {0, 10}, 0.0f, 1, 1, 0},           {5, {0, 0}, {0, 10}, 4.0f / 9.0f, 1, 1, 0},
        {9, {0, 0}, {0, 10}, 8.0f / 9.0f, 1, 1, 0},    {10, {0, 1}, {10, 25}, 0.0f, 2, 2, 2},
        {11, {0, 1}, {10, 25}, 1.0f / 15.0f, 2, 2, 2}, {25, {0, 2}, {25, 50}, 0.0f, 4, 3, 4},
        {50, {0, 3}, {50, 75}, 0.0f, 8, 4, 6},         {74, {0, 3}, {50, 75}, 24.0f / 25.0f, 8, 4, 6},
        {75, {0, 3}, {75, 100}, 0.0f, 8, 4, 6},        {100, {0, 3}, {100, 125}, 0.0f, 8, 4, 6},
    };
    for (const Checkpoint& c : checkpoints) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The same line climbs from one checkpoint to the next, so the rows must be in rising
        // order of level.
        UpgradeTo(c.level);
        EXPECT_EQ(line->currStars(), c.stars);
        EXPECT_EQ(line->starStepsInfo(), c.steps);
        EXPECT_FLOAT_EQ(line->ComputeCurrentStarProgress(), c.progress);
        EXPECT_FLOAT_EQ(line->resourcePriceMultiplier(), c.priceMultiplier);
        EXPECT_EQ(line->factoriesOpened(), c.factoriesOpened);
        // The clear income grows with the level and the multiplier with the stars; the price is
        // always formed from both.
        EXPECT_EQ(line->producedResource().price(), line->lastClearIncome() * c.priceMultiplier);
        EXPECT_EQ(Balance(ECurrencyType::gems), ScalableCurrency(c.gems));
        ASSERT_FALSE(events.bubbles.empty());
        EXPECT_EQ(events.bubbles.back().first, c.stars);
        EXPECT_FLOAT_EQ(*events.bubbles.back().second, c.progress);
    }
    // From level 1 to 100 there are 99 upgrades, and each is reported once.
    EXPECT_EQ(events.upgrades, 99);
}

TEST_F(FactoryHandlerTest, AStarBeyondTheStageCountStartsTheNextStage) {
    FactorySettings settings = Opened(LineSettings(EResourceType::coffee, {2, 3, 4, 5, 6}));
    settings.maxStarsCount = 2;
    StartLine(settings);
    SetBalance(ECurrencyType::coins, kPlenty);
    // The first number is the stage and the second the stars within it. With two stars per stage,
    // the third star turns {0, 2} into {1, 0}, and the next one counts up again from there.
    const std::vector<IntPair> expected = {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
    for (int level = 2; level <= 6; ++level) {
        UpgradeTo(level);
        EXPECT_EQ(line->currStars(), expected[static_cast<std::size_t>(level - 2)]) << "level " << level;
    }
    // Five stars double the price five times, 2 x 2 x 2 x 2 x 2 = 32: a new stage does not reset
    // the multiplier.
    EXPECT_FLOAT_EQ(line->resourcePriceMultiplier(), 32.0f);
}

TEST_F(FactoryHandlerTest, StarProgressFromTheSavedLevelAndSteps) {
    struct Case {
        std::vector<int> stars;
        int level;
        IntPair steps;
        float progress;
    };
    // Progress is (level - from) / (to - from), for example (20 - 10) / (25 - 10) = 10/15. The
    // last row has steps that the star list alone would not give, which shows that the saved steps
    // are used as they are.
    const Case cases[] = {
        {{1}, 1, {0, 1}, 0.0f},  // level 1 is 0 even when the first star is level 1
        {{10}, 1, {0, 10}, 0.0f},
        {{10, 25}, 5, {0, 10}, 4.0f / 9.0f},  // before the first step counts from level 1
        {{10, 25}, 20, {10, 25}, 10.0f / 15.0f},
        {{10}, 10, {10, 10}, 0.0f},  // a step of no length
        {{10}, 2, {0, 1}, 0.0f},     // "from" 0 counts as 1: again no length
        {{10}, 40, {35, 60}, 5.0f / 25.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        StartEngine();
        store().SetInt("coffee_factory_level", c.level);
        store().SetInt("coffee_stars_steps.x", c.steps.x);
        store().SetInt("coffee_stars_steps.y", c.steps.y);
        // No frame is run, so the progress has to be right from the loaded values alone.
        LoadLine(Opened(LineSettings(EResourceType::coffee, c.stars)));
        EXPECT_FLOAT_EQ(line->ComputeCurrentStarProgress(), c.progress);
    }
}

TEST_F(FactoryHandlerTest, StarsDeliverStationsInBoxesAndStillPayWhenNoneIsLeft) {
    StartLine(Opened(LineSettings(EResourceType::coffee, {2, 3})), LineOptions(EResourceType::coffee, 2));
    SetBalance(ECurrencyType::coins, kPlenty);
    Factory* second = line->factories()[1];
    EXPECT_FALSE(second->gameObject().activeSelf());
    ASSERT_EQ(events.boxes, 1) << "station 0 came in its box when the opened line loaded";

    // The star at level 2 switches the second station on at once, but it stays unavailable until
    // the player unpacks it. Being active and being usable are separate here.
    UpgradeTo(2);
    EXPECT_EQ(events.boxes, 2);
    EXPECT_TRUE(second->gameObject().activeSelf());
    EXPECT_EQ(second->status(), EFactoryStatus::unavaliable);
    // The station became active after the last frame, and its state machine needs one more to
    // enter the box state.
    eng->Tick(0.02f);
    EXPECT_EQ(second->stateController()->currentState(), 1u) << "it waits in its box";

    // Removes the opening without a station that the line reported at its start, so that the next
    // entry belongs to the second station.
    events.opened.clear();
    second->OnMouseClick();
    ASSERT_EQ(events.opened.size(), 1u);
    EXPECT_EQ(events.opened[0].first, second);
    EXPECT_EQ(events.opened[0].second, &line->producedResource());
    EXPECT_EQ(second->status(), EFactoryStatus::idling);

    // Both stations are already delivered, so this star brings no box, yet it doubles the price to
    // 4 times, raises the gems to 4 and counts as a delivery. The count can therefore exceed the
    // number of stations.
    UpgradeTo(3);
    EXPECT_EQ(line->factoriesOpened(), 3);
    EXPECT_EQ(events.boxes, 2) << "no third station to deliver";
    EXPECT_FLOAT_EQ(line->resourcePriceMultiplier(), 4.0f);
    EXPECT_EQ(Balance(ECurrencyType::gems), ScalableCurrency(4.0f));
}

TEST_F(FactoryHandlerTest, UnpackingAStationTwiceReportsItOnce) {
    StartLine(Opened(LineSettings(EResourceType::coffee)), LineOptions(EResourceType::coffee, 1));
    Factory* station = line->factories()[0];
    // Clears the report made at the start, so the size checked at the end counts unpackings alone.
    events.opened.clear();
    station->OnMouseClick();
    Run(1.0);
    // Back in the unpacking state by some authored path: the line no longer listens.
    station->stateController()->ChangeState(2);
    EXPECT_EQ(events.opened.size(), 1u);
}

// ---- offering, buying and upgrading -----------------------------------------------------

TEST_F(FactoryHandlerTest, AvailabilityCheckFollowsStatusLevelAndCoins) {
    struct Case {
        const char* name;
        EFactoryHandlerStatus start;
        int level;
        ECurrencyType currency;
        float amount;
        std::pair<bool, bool> expected;
        EFactoryHandlerStatus after;
    };
    using S = EFactoryHandlerStatus;
    const auto coins = ECurrencyType::coins;
    const auto gems = ECurrencyType::gems;
    // Open price 100, first upgrade 50, maximum level 100.
    const Case cases[] = {
        {"not offered, short of the open price", S::unavaliable, 1, coins, 99, {false, false}, S::unavaliable},
        {"not offered, open price reached", S::unavaliable, 1, coins, 100, {true, false}, S::avaliable},
        {"gems above the open price offer nothing", S::unavaliable, 1, gems, 1000, {false, false}, S::unavaliable},
        {"offered, short", S::avaliable, 1, coins, 99, {false, false}, S::avaliable},
        {"offered, affordable", S::avaliable, 1, coins, 100, {true, false}, S::avaliable},
        {"offered, gems", S::avaliable, 1, gems, 1000, {false, false}, S::avaliable},
        {"opened, short of the upgrade", S::opened, 1, coins, 49, {false, false}, S::opened},
        {"opened, upgrade affordable", S::opened, 1, coins, 50, {true, true}, S::opened},
        {"opened, gems", S::opened, 1, gems, 1000, {false, false}, S::opened},
        {"opened at the maximum level", S::opened, 100, coins, 1e9f, {false, false}, S::opened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine();
        store().SetInt("coffee_status", static_cast<int>(c.start));
        store().SetInt("coffee_factory_level", c.level);
        store().SetInt("coffee_factories_opened", 1);
        StartLine(LineSettings(EResourceType::coffee));
        // The amount is passed as a currency event would carry it, without changing the balance,
        // so the decision for coins rests on this argument.
        line->CheckIfUpdateAvaliable(c.currency, ScalableCurrency(c.amount));
        EXPECT_EQ(LastCheck(), c.expected);
        EXPECT_EQ(line->status(), c.after);
        // The states of the line are numbered like its status values, so the two must move
        // together; an offer made by this check has to change both.
        EXPECT_EQ(LineState(), static_cast<unsigned>(c.after));
    }
}

TEST_F(FactoryHandlerTest, AGemChangeLeavesTheUpgradeAffordableWhenTheCoinsCoverIt) {
    store().SetInt("coffee_status", static_cast<int>(EFactoryHandlerStatus::opened));
    store().SetInt("coffee_factories_opened", 1);
    StartLine(LineSettings(EResourceType::coffee));
    // A gem event carries an amount of gems, which says nothing about the upgrade. The line has to
    // look at the coin balance instead: 60 covers the price of 50, and 10 further down does not,
    // while the gem amount stays at 3.
    SetBalance(ECurrencyType::coins, ScalableCurrency(60.0f));  // the first upgrade costs 50
    line->CheckIfUpdateAvaliable(ECurrencyType::gems, ScalableCurrency(3.0f));
    EXPECT_EQ(LastCheck(), (std::pair{true, true}));
    SetBalance(ECurrencyType::coins, ScalableCurrency(10.0f));
    line->CheckIfUpdateAvaliable(ECurrencyType::gems, ScalableCurrency(3.0f));
    EXPECT_EQ(LastCheck(), (std::pair{false, false}));
}

TEST_F(FactoryHandlerTest, AnOfferedLineStaysOfferedWhenCoinsDrop) {
    StartLine(LineSettings(EResourceType::coffee));
    SetBalance(ECurrencyType::coins, ScalableCurrency(100.0f));
    EXPECT_EQ(line->status(), EFactoryHandlerStatus::avaliable);
    // The offer was made when the balance reached 100 and is not withdrawn. Dropping to 10 changes
    // the reported affordability and leaves the status alone.
    SetBalance(ECurrencyType::coins, ScalableCurrency(10.0f));
    EXPECT_EQ(line->status(), EFactoryHandlerStatus::avaliable);
    EXPECT_EQ(LastCheck(), (std::pair{false, false}));
}

TEST_F(FactoryHandlerTest, PurchaseOpensTheLineAndDeliversStationZeroInItsBox) {
    StartLine(Offered(LineSettings(EResourceType::coffee)));
    SetBalance(ECurrencyType::coins, ScalableCurrency(150.0f));
    // Setting the balance has already raised checks. Clearing the record and the sound count
    // leaves just what the purchase itself causes.
    events = {};
    clickSounds = 0;

    line->TryOpenFactory();
    EXPECT_EQ(line->status(), EFactoryHandlerStatus::opened);
    EXPECT_EQ(LineState(), 2u);
    // The open price of 100 is taken from 150. The remaining 50 equal the price of the first
    // upgrade, which is what the availability check below relies on.
    EXPECT_EQ(Balance(ECurrencyType::coins), ScalableCurrency(50.0f));
    EXPECT_EQ(clickSounds, 1);
    EXPECT_EQ(events.openToggles, 1) << "the open bubble closes";
    EXPECT_EQ(events.boxes, 1);
    EXPECT_EQ(line->factoriesOpened(), 1);
    Factory* first = line->factories()[0];
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(first->status(), EFactoryStatus::unavaliable);
    EXPECT_EQ(LastCheck(), (std::pair{true, true})) << "50 coins left cover the first upgrade";
    // Status 2 stands for opened. The default of -1 makes a missing key fail the comparison.
    EXPECT_EQ(store().GetInt("coffee_status", -1), 2) << "saved with the payment";
    EXPECT_EQ(store().GetInt("coffee_factories_opened", -1), 1);

    eng->Tick(0.02f);
    EXPECT_EQ(first->stateController()->currentState(), 1u);
    // Paying opens the line, but the station becomes usable with this tap; until then there is no
    // free station to hand out.
    first->OnMouseClick();
    EXPECT_EQ(first->status(), EFactoryStatus::idling);
    EXPECT_EQ(line->GetFirstFreeFactory(), first);
}

TEST_F(FactoryHandlerTest, PurchaseDoesNothingUnlessOfferedAndAffordable) {
    struct Case {
        const char* name;
        FactorySettings settings;
        float coins;
    };
    // The line that is not offered gets 50 coins, because reaching 100 would make it an offer and
    // spoil the case. The opened line gets 1000, so its refusal cannot come from a lack of coins.
    const Case cases[] = {
        {"offered, short of coins", Offered(LineSettings(EResourceType::coffee)), 99},
        {"not offered", LineSettings(EResourceType::coffee), 50},
        {"already opened", Opened(LineSettings(EResourceType::coffee)), 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine();
        StartLine(c.settings);
        SetBalance(ECurrencyType::coins, ScalableCurrency(c.coins));
        // Taken after the balance is set, since a balance change can itself alter the status.
        const EFactoryHandlerStatus before = line->status();
        // An opened line has already received a box while loading, so the count is compared with
        // its earlier value and not with zero.
        const int boxes = events.boxes;
        clickSounds = 0;
        events.openToggles = 0;
        line->TryOpenFactory();
        EXPECT_EQ(line->status(), before);
        EXPECT_EQ(Balance(ECurrencyType::coins), ScalableCurrency(c.coins));
        EXPECT_EQ(events.boxes, boxes);
        EXPECT_EQ(clickSounds, 0);
        EXPECT_EQ(events.openToggles, 0);
    }
}

TEST_F(FactoryHandlerTest, UpgradeGrowsIncomeAndPriceAndPaysTheOldPriceLast) {
    // The first upgrade costs 50 and the next 57 (50 x 1.15 floored). The check raised by the
    // withdrawal must compare the coins left against 57.
    struct Case {
        float coins;
        std::pair<bool, bool> lastCheck;
    };
    // The two amounts lie on either side of the new price: 107 - 50 leaves 57, which just pays for
    // the next upgrade, and 106 - 50 leaves 56, which does not. Against the old price of 50 both
    // would pass, so the second case shows that the new price is set before the coins are taken.
    for (const Case& c : {Case{107, {true, true}}, Case{106, {false, false}}}) {
        SCOPED_TRACE(c.coins);
        StartEngine();
        StartLine(Opened(LineSettings(EResourceType::coffee)));
        SetBalance(ECurrencyType::coins, ScalableCurrency(c.coins));
        clickSounds = 0;
        events = {};
        line->UpgradeFactoryHandler();
        EXPECT_EQ(line->level(), 2);
        EXPECT_EQ(line->lastClearIncome(), ScalableCurrency(11.0f));
        EXPECT_EQ(line->producedResource().price(), ScalableCurrency(11.0f));
        EXPECT_EQ(line->GetUpgradePrice(), ScalableCurrency(57.0f));
        EXPECT_EQ(Balance(ECurrencyType::coins), ScalableCurrency(c.coins - 50));
        EXPECT_EQ(events.upgrades, 1);
        EXPECT_EQ(clickSounds, 1);
        EXPECT_EQ(LastCheck(), c.lastCheck);
        EXPECT_EQ(store().GetInt("coffee_factory_level"), 2) << "saved after each upgrade";
        // The stored price is already the one for the next upgrade, so a reload after this save
        // does not offer the old price again.
        EXPECT_EQ(store().GetString("coffee_upgrade_price"), "57");
    }
}

TEST_F(FactoryHandlerTest, UpgradeIsRefusedAtTheMaximumLevelAndWhenCoinsAreShort) {
    StartLine(Opened(LineSettings(EResourceType::coffee, {10}, 3)));
    SetBalance(ECurrencyType::coins, ScalableCurrency(49.0f));
    line->UpgradeFactoryHandler();
    EXPECT_EQ(line->level(), 1) << "49 coins do not pay an upgrade of 50";
    EXPECT_EQ(Balance(ECurrencyType::coins), ScalableCurrency(49.0f));
    EXPECT_EQ(events.upgrades, 0);

    SetBalance(ECurrencyType::coins, kPlenty);
    UpgradeTo(3);
    // Read after the last permitted upgrade, so the refused attempt can be shown to cost nothing.
    const ScalableCurrency balance = Balance(ECurrencyType::coins);
    EXPECT_EQ(LastCheck(), (std::pair{false, false})) << "the last upgrade leaves nothing to offer";
    clickSounds = 0;
    line->UpgradeFactoryHandler();
    EXPECT_EQ(line->level(), 3);
    EXPECT_EQ(events.upgrades, 2);
    EXPECT_EQ(clickSounds, 0);
    EXPECT_EQ(Balance(ECurrencyType::coins), balance);
    // More coins raise another currency event. At the maximum level even that must not report an
    // upgrade as affordable.
    SetBalance(ECurrencyType::coins, kPlenty * 10.0f);
    EXPECT_EQ(LastCheck(), (std::pair{false, false}));
}

// ---- multipliers ------------------------------------------------------------------------

TEST_F(FactoryHandlerTest, ProductionTimeMultipliersReachEveryStationAndSurviveAReload) {
    FactorySettings settings = Opened(LineSettings(EResourceType::coffee));
    settings.productionTime = 10.0f;
    StartLine(settings, LineOptions(EResourceType::coffee, 2));
    for (Factory* f : line->factories()) EXPECT_FLOAT_EQ(f->GetProductionTime(), 10.0f);
    // The factors combine: 0.5 x 0.8 = 0.4, and 10 seconds x 0.4 = 4 seconds. The second call
    // builds on the first and does not replace it.
    line->MultiplyProductionTime(0.5f);
    line->MultiplyProductionTime(0.8f);
    EXPECT_FLOAT_EQ(line->productionTime(), 4.0f);
    EXPECT_FLOAT_EQ(line->productionTimeMultiplier(), 0.4f);
    // The second station has not been delivered yet but must take the new time as well, or it
    // would come out of its box with the old one.
    for (Factory* f : line->factories()) EXPECT_FLOAT_EQ(f->GetProductionTime(), 4.0f);
    EXPECT_FALSE(store().HasKey("coffee_production_time_multiplier")) << "saved with the next save only";
    line->Save();

    // The keys are copied out before the new engine takes over, while the old store can still be
    // read. Ownership of the copy then passes to StartEngine.
    auto saved = std::make_unique<engine::MemoryKeyValueStore>();
    CopyLineKeys(store(), *saved, "coffee");
    StartEngine(std::move(saved));
    LoadLine(settings, LineOptions(EResourceType::coffee, 2));
    EXPECT_FLOAT_EQ(line->productionTime(), 4.0f);
    for (Factory* f : line->factories()) EXPECT_FLOAT_EQ(f->GetProductionTime(), 4.0f);
}

TEST_F(FactoryHandlerTest, PriceMultipliersApplyToTheClearIncome) {
    StartLine(Opened(LineSettings(EResourceType::coffee)));
    events.bubbles.clear();
    // The factors collect in the multiplier, 1.5 x 2 = 3, and the clear income stays at 10, so the
    // price ends at 30. Each change also refreshes the info bubble, and none is saved by itself.
    line->MultiplyResourcePrice(1.5f);
    EXPECT_EQ(line->producedResource().price(), ScalableCurrency(15.0f));
    line->MultiplyResourcePrice(2.0f);
    EXPECT_EQ(line->producedResource().price(), ScalableCurrency(30.0f));
    EXPECT_EQ(line->lastClearIncome(), ScalableCurrency(10.0f));
    EXPECT_EQ(events.bubbles.size(), 2u);
    EXPECT_FALSE(store().HasKey("coffee_resource_price_multiplier"));
}

// ---- saved state ------------------------------------------------------------------------

TEST_F(FactoryHandlerTest, SavesElevenKeysUnderTheItemsName) {
    // The settings name hotDog while the options say coffee; the keys must carry the name from the
    // settings.
    StartLine(Opened(LineSettings(EResourceType::hotDog, {2, 4})), LineOptions(EResourceType::coffee, 2));
    SetBalance(ECurrencyType::coins, kPlenty);
    // Level 3 lies past the star at 2 and before the one at 4. That accounts for one star, the
    // steps 2 to 4, a price multiplier of 2 and a second delivery.
    UpgradeTo(3);
    line->MultiplyProductionTime(0.5f);
    line->Save();
    EXPECT_EQ(store().GetInt("hotDog_factory_level"), 3);
    EXPECT_EQ(store().GetInt("hotDog_stars.x"), 0);
    EXPECT_EQ(store().GetInt("hotDog_stars.y"), 1);
    EXPECT_EQ(store().GetInt("hotDog_stars_steps.x"), 2);
    EXPECT_EQ(store().GetInt("hotDog_stars_steps.y"), 4);
    EXPECT_EQ(store().GetInt("hotDog_status"), 2);
    EXPECT_FLOAT_EQ(store().GetFloat("hotDog_production_time_multiplier"), 0.5f);
    EXPECT_FLOAT_EQ(store().GetFloat("hotDog_resource_price_multiplier"), 2.0f);
    EXPECT_EQ(store().GetInt("hotDog_factories_opened"), 2);
    EXPECT_EQ(store().GetString("hotDog_last_clear_income"), "12");  // 10 -> 11 -> 12
    EXPECT_EQ(store().GetString("hotDog_upgrade_price"), "65");      // 50 -> 57 -> 65
    // The total count catches keys that the checks above do not name.
    EXPECT_EQ(store().Count(), 11u + 2u) << "the line's keys and the two balances";
}

TEST_F(FactoryHandlerTest, ReloadInAFreshEngineRestoresTheSameLine) {
    const FactorySettings settings = Opened(LineSettings(EResourceType::donut, {3, 5, 8}));
    StartLine(settings, LineOptions(EResourceType::coffee, 3));
    SetBalance(ECurrencyType::coins, kPlenty);
    // Up to level 4 the stations are unpacked as they come, including the one from the star at
    // level 3. The star at level 5 then delivers the third, which is left in its box to see what a
    // reload makes of it.
    UpgradeUnpackingTo(4);
    UpgradeTo(6);  // the third station stays in its box
    eng->Tick(0.02f);
    line->MultiplyProductionTime(0.8f);
    line->MultiplyResourcePrice(1.25f);
    line->Save();

    // Holds copies of the values, because the line itself goes away when the second engine starts.
    struct Snapshot {
        int level;
        IntPair stars, steps;
        EFactoryHandlerStatus status;
        float timeMultiplier, priceMultiplier, productionTime;
        int opened;
        ScalableCurrency income, upgradePrice, price;
    };
    const auto snapshot = [this] {
        return Snapshot{line->level(),
                        line->currStars(),
                        line->starStepsInfo(),
                        line->status(),
                        line->productionTimeMultiplier(),
                        line->resourcePriceMultiplier(),
                        line->productionTime(),
                        line->factoriesOpened(),
                        line->lastClearIncome(),
                        line->GetUpgradePrice(),
                        line->producedResource().price()};
    };
    const Snapshot before = snapshot();
    ASSERT_EQ(before.opened, 3);
    ASSERT_EQ(line->factories()[2]->stateController()->currentState(), 1u);

    auto saved = std::make_unique<engine::MemoryKeyValueStore>();
    CopyLineKeys(store(), *saved, "donut");
    StartEngine(std::move(saved));
    LoadLine(settings, LineOptions(EResourceType::coffee, 3));
    eng->Tick(0.02f);
    const Snapshot after = snapshot();
    EXPECT_EQ(after.level, before.level);
    EXPECT_EQ(after.stars, before.stars);
    EXPECT_EQ(after.steps, before.steps);
    EXPECT_EQ(after.status, before.status);
    EXPECT_FLOAT_EQ(after.timeMultiplier, before.timeMultiplier);
    EXPECT_FLOAT_EQ(after.priceMultiplier, before.priceMultiplier);
    EXPECT_FLOAT_EQ(after.productionTime, before.productionTime);
    EXPECT_EQ(after.opened, before.opened);
    // Amounts are saved as text, so they are compared as text and not by their exact inner value.
    EXPECT_EQ(after.income.ToString(), before.income.ToString());
    EXPECT_EQ(after.upgradePrice.ToString(), before.upgradePrice.ToString());
    EXPECT_EQ(after.price.ToString(), before.price.ToString());
    EXPECT_EQ(LineState(), 2u);
    // The station that was still in its box comes back unpacked.
    for (Factory* f : line->factories()) {
        EXPECT_TRUE(f->gameObject().activeSelf());
        EXPECT_EQ(f->status(), EFactoryStatus::idling);
        // State 3 is where a station stands once it is unpacked and ready; the box state seen
        // before the reload was 1.
        EXPECT_EQ(f->stateController()->currentState(), 3u);
        EXPECT_FLOAT_EQ(f->GetProductionTime(), before.productionTime);
    }
}

TEST_F(FactoryHandlerTest, ReloadWithMoreDeliveriesThanStationsOpensThemAllAndKeepsTheCount) {
    store().SetInt("coffee_status", 2);
    // Three deliveries for two stations is what a star leaves behind when no station remains.
    // Loading must open the two that exist and keep the 3 without cutting it down. No boxes come,
    // because restored stations are not delivered a second time.
    store().SetInt("coffee_factories_opened", 3);
    StartLine(LineSettings(EResourceType::coffee), LineOptions(EResourceType::coffee, 2));
    EXPECT_EQ(line->factoriesOpened(), 3);
    EXPECT_EQ(events.boxes, 0);
    EXPECT_EQ(line->GetAvaliableFactoriesCount(), 2);
    for (Factory* f : line->factories()) {
        EXPECT_EQ(f->status(), EFactoryStatus::idling);
        EXPECT_EQ(f->stateController()->currentState(), 3u);
    }
    // Station open events: one per station while loading.
    ASSERT_GE(events.opened.size(), 2u);
    EXPECT_EQ(events.opened[0].first, line->factories()[0]);
    EXPECT_EQ(events.opened[1].first, line->factories()[1]);
}

TEST_F(FactoryHandlerTest, LineConfiguredOpenedDeliversItsFirstStationWhenItLoads) {
    // Loading alone has to deliver the station: the count and the box are checked before a frame
    // has run, and again afterwards to rule out a second delivery.
    LoadLine(Opened(LineSettings(EResourceType::coffee)), LineOptions(EResourceType::coffee, 2));
    EXPECT_EQ(line->factoriesOpened(), 1);
    EXPECT_EQ(events.boxes, 1);
    EXPECT_TRUE(line->factories()[0]->gameObject().activeSelf());
    EXPECT_FALSE(line->factories()[1]->gameObject().activeSelf());
    eng->Tick(0.02f);
    EXPECT_EQ(LineState(), 2u);
    EXPECT_EQ(line->factories()[0]->stateController()->currentState(), 1u);
    EXPECT_EQ(line->factoriesOpened(), 1) << "starting does not deliver it again";
}

TEST_F(FactoryHandlerTest, DamagedSavedValuesKeepTheConfiguredOnes) {
    store().SetString("coffee_last_clear_income", "lots");
    store().SetString("coffee_upgrade_price", "");
    // Not one of the known status values. The line is configured as offered, so finding that
    // status afterwards shows that the setting was kept and not a mere default.
    store().SetInt("coffee_status", 9);
    // The capture has to exist before loading, since the warnings are written while the saved
    // values are read.
    engine::LogCapture log;
    LoadLine(Offered(LineSettings(EResourceType::coffee)));
    EXPECT_EQ(line->lastClearIncome(), ScalableCurrency(10.0f));
    EXPECT_EQ(line->GetUpgradePrice(), ScalableCurrency(50.0f));
    EXPECT_EQ(line->status(), EFactoryHandlerStatus::avaliable);
    EXPECT_TRUE(log.Contains("coffee_last_clear_income"));
    EXPECT_TRUE(log.Contains("coffee_status"));
}

TEST_F(FactoryHandlerTest, DestroyingTheLineSavesItUnlessItWasReset) {
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "not reset");
        StartEngine();
        StartLine(Opened(LineSettings(EResourceType::coffee)));
        SetBalance(ECurrencyType::coins, kPlenty);
        UpgradeTo(2);
        ASSERT_TRUE(store().HasKey("coffee_factory_level"));
        if (reset) {
            line->ResetSaveables();
            for (const char* key : {"coffee_factory_level", "coffee_stars.x", "coffee_stars.y", "coffee_stars_steps.x",
                                    "coffee_stars_steps.y", "coffee_status", "coffee_production_time_multiplier",
                                    "coffee_resource_price_multiplier", "coffee_factories_opened",
                                    "coffee_last_clear_income", "coffee_upgrade_price"})
                EXPECT_FALSE(store().HasKey(key)) << key;
            // After the reset the line still upgrades in memory, but the save that normally
            // follows an upgrade must not write the keys again.
            UpgradeTo(3);
        }
        // With the key deleted in both passes, its presence after the destruction depends solely
        // on whether the dying line saves. In the reset pass the key is gone already and this
        // changes nothing.
        store().DeleteKey("coffee_status");
        eng->Destroy(line->gameObject());
        EXPECT_EQ(store().HasKey("coffee_status"), !reset);
        EXPECT_EQ(store().HasKey("coffee_factory_level"), !reset);
    }
}

// ---- taps and station events ------------------------------------------------------------

TEST_F(FactoryHandlerTest, TapsOpenTheBubbleOfTheLinesStatus) {
    StartLine(Offered(LineSettings(EResourceType::coffee)));
    line->OnMouseClick();
    EXPECT_EQ(events.openToggles, 1);
    EXPECT_EQ(events.infoToggles, 0);

    SetBalance(ECurrencyType::coins, ScalableCurrency(100.0f));
    line->TryOpenFactory();
    // The purchase closed the open bubble and so raised a toggle of its own, which would otherwise
    // be counted as a tap.
    events.openToggles = 0;
    line->OnMouseClick();
    EXPECT_EQ(events.infoToggles, 1);
    eng->Tick(0.02f);
    Factory* station = line->factories()[0];
    station->OnMouseClick();  // unpacks: not a bubble tap
    EXPECT_EQ(events.infoToggles, 1);
    // Waits for the unpacking to finish; from then on a tap on the station acts like a tap on the
    // line and opens the info bubble.
    Run(1.0);
    station->OnMouseClick();
    EXPECT_EQ(events.infoToggles, 2);
    EXPECT_EQ(events.openToggles, 0);
}

TEST_F(FactoryHandlerTest, StationReadyReachesTheLineBeforeALaterSubscribedChef) {
    store().SetInt("coffee_status", 2);
    store().SetInt("coffee_factories_opened", 1);
    StartLine(LineSettings(EResourceType::coffee), LineOptions(EResourceType::coffee, 1));
    Factory* station = line->factories()[0];
    std::vector<std::string> order;
    line->OnAnyFactoryVacant +=
        engine::Delegate<Factory*, game::Resource*>::FromCallable([&](Factory* f, game::Resource* r) {
            EXPECT_EQ(f, station);
            EXPECT_EQ(r, &line->producedResource());
            order.push_back("line");
        });
    // The chef subscribes to the station after the line did so during loading. The expected order
    // shows that the line has passed the event on before a later listener reacts to it.
    station->OnResourceReady += engine::Delegate<Factory*>::FromCallable([&](Factory*) { order.push_back("chef"); });
    station->Occupy();
    station->StartCreatingResource();
    // The default production time is 2 seconds, so this covers the making of one item.
    Run(2.1);
    EXPECT_EQ(order, (std::vector<std::string>{"line", "chef"}));
}

TEST_F(FactoryHandlerTest, StartingReportsAnOpeningWithoutStationAndTheUIProviderIsInitialized) {
    LoadLine(LineSettings(EResourceType::lemonade), LineOptions(EResourceType::coffee, 1).WithUIProvider());
    auto* ui = line->gameObject().GetComponent<StationsTestUIProvider>();
    ASSERT_NE(ui, nullptr);
    // The provider is set up during loading, before the first frame, and receives the type from
    // the settings and not the coffee named in the options.
    EXPECT_EQ(ui->initialized, (std::vector<EResourceType>{EResourceType::lemonade}));
    EXPECT_TRUE(events.opened.empty());
    eng->Tick(0.02f);
    ASSERT_EQ(events.opened.size(), 1u);
    EXPECT_EQ(events.opened[0].first, nullptr);
    // The opening at the start belongs to no station, so listeners must accept null for both
    // arguments.
    EXPECT_EQ(events.opened[0].second, nullptr);
}

TEST_F(FactoryHandlerTest, FreeStationsAreTheIdlingOnesInDeliveryOrder) {
    store().SetInt("coffee_status", 2);
    // Two of three stations are delivered, so the third must appear neither as free nor in the
    // count.
    store().SetInt("coffee_factories_opened", 2);
    StartLine(LineSettings(EResourceType::coffee), LineOptions(EResourceType::coffee, 3));
    Factory* first = line->factories()[0];
    Factory* second = line->factories()[1];
    EXPECT_EQ(line->GetFirstFreeFactory(), first);
    EXPECT_EQ(line->GetAvaliableFactoriesCount(), 2);
    first->Occupy();
    EXPECT_EQ(line->GetFirstFreeFactory(), second);
    EXPECT_EQ(line->GetAvaliableFactoriesCount(), 1);
    // Free means idling, while the count includes working stations as well. The reserved first
    // station is in neither, which leaves no free station and a count of 1.
    second->StartCreatingResource();
    EXPECT_EQ(line->GetFirstFreeFactory(), nullptr);
    EXPECT_EQ(line->GetAvaliableFactoriesCount(), 1) << "a working station counts as available";
}

TEST_F(FactoryHandlerTest, DestroyedLineLeavesTheCurrencyEvents) {
    // The events are static and may have other listeners, so the counts are compared with what was
    // there before the line started.
    const std::size_t put = game::CurrencyController::OnCurrencyPut.Count();
    const std::size_t withdrawn = game::CurrencyController::OnCurrencyWithdrawn.Count();
    StartLine(LineSettings(EResourceType::coffee));
    EXPECT_EQ(game::CurrencyController::OnCurrencyPut.Count(), put + 1);
    // Ending the engine destroys the scene and the line with it. A subscription left on the static
    // events would later call into a destroyed object.
    eng.reset();
    EXPECT_EQ(game::CurrencyController::OnCurrencyPut.Count(), put);
    EXPECT_EQ(game::CurrencyController::OnCurrencyWithdrawn.Count(), withdrawn);
}

}  // namespace
}  // namespace stations_test
