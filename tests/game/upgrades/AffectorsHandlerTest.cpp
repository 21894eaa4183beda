/*
 * Runs the upgrade handler inside a test restaurant and checks what it reads from the save, what
 * its cards show, what a purchase costs and which controllers it changes. Table() supplies the
 * upgrades by id, while the level settings name the ones on offer. OpenWith joins the two in a
 * fixed order: restaurant, saved flags, table, handler, cards, and then one tick in which the
 * handler starts. After that the tests put coins, press cards and compare flags, balance and live
 * multipliers. The table is set through static functions, so it is dropped after each test.
 */
#include "game/upgrades/AffectorsHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/common/LevelEvents.h"
#include "game/core/orders/WorkersController.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/economy/CurrencyController.h"
#include "tests/game/core/orders/OrdersTestScene.h"

namespace game {

namespace {

constexpr std::string_view kFlagsKey = AffectorsHandler::_affectorIndexesInfoPrefName;

// Builds one table entry. `line` and `chef` are filled in for every target, so upgrades that are
// not about a line or a worker carry the defaults coffee and chef. The text ids come from the
// upgrade's id, so "more_clients" gets "title_more_clients".
Affector Make(std::string id, EAffectorTargetType target, EAffectorType kind, float factor, float price,
              EResourceType line = EResourceType::coffee, bool chef = true) {
    Affector a;
    a.id = std::move(id);
    a.targetType = target;
    a.affectorType = kind;
    a.factor = factor;
    a.price = ScalableCurrency(price);
    a.titleId = "title_" + a.id;
    a.bodyId = "body_" + a.id;
    a.setFactoryResourceType(line);
    a.setIsChef(chef);
    return a;
}

// Entries are keyed by id, so their order here has no bearing on the cards, which follow the id
// list of the level. The prices differ enough for a balance to split them: 20 coins cover 10 and
// 20 but not 40.
AffectorsHandler::Affectors Table() {
    using T = EAffectorTargetType;
    using K = EAffectorType;
    AffectorsHandler::Affectors table;
    for (Affector a :
         {Make("coffee_time", T::factory, K::time, 0.5f, 10),
          Make("hotDog_price", T::factory, K::price, 2, 20, EResourceType::hotDog),
          Make("all_prices", T::factories, K::price, 1.5f, 30), Make("all_time", T::factories, K::time, 0.5f, 5),
          Make("chefs_speed", T::workers, K::time, 1.5f, 12),
          Make("waiters_speed", T::workers, K::time, 1.25f, 12, EResourceType::coffee, false),
          Make("extra_chef", T::workers, K::plus, 1.9f, 40, EResourceType::coffee, false),
          Make("workers_price", T::workers, K::price, 2, 7), Make("clients_speed", T::clients, K::time, 1.2f, 15),
          Make("more_clients", T::clients, K::plus, 2, 25)})
        table.emplace(a.id, a);
    return table;
}

}  // namespace

class AffectorsHandlerTest : public orders_test::RestaurantFixture {
protected:
    // The table goes last, so whatever the base teardown closes can still look its upgrades up.
    void TearDown() override {
        RestaurantFixture::TearDown();
        AffectorsHandler::NullAffectors();
    }

    // A restaurant with a coffee and a hot-dog line, a waiter, and the handler listing `ids` with
    // `cards` cards authored under one parent; `savedFlags` is what an earlier run saved.
    void OpenWith(const std::vector<std::string>& ids, int cards = 1, std::optional<std::string> savedFlags = {},
                  bool keepSavedState = false) {
        orders_test::RestaurantOptions options;
        // Two lines are needed to tell an upgrade of one line from an upgrade of all lines.
        options.lines = {orders_test::TestLine{}, orders_test::TestLine{EResourceType::hotDog}};
        options.placedWaiters = 1;
        options.waitersStartCount = 1;
        nlohmann::json settings = orders_test::LevelSettingsJson(options);
        // The order of `ids` is the order of the saved flags and of the cards, so card i stands
        // for ids[i].
        settings["_affectors"] = ids;
        OpenWithSettings(options, settings, keepSavedState);
        // Written before the handler exists, because it reads the flags when it starts. Without a
        // value the key is left alone, so with `keepSavedState` the flags of the run before remain
        // in force.
        if (savedFlags) store().SetString(kFlagsKey, *savedFlags);
        // The table has to be in place before the tick below, in which the handler looks up the
        // ids of the level.
        AffectorsHandler::SetAffectors(Table());
        // The engine owns the component. Each OpenWith points `handler` at a new one, so
        // references taken from an earlier opening must not be used again.
        handler = &eng->CreateObject("Upgrades").AddComponent<AffectorsHandler>();
        engine::GameObject& list = eng->CreateObject("Cards");
        for (int i = 0; i < cards; ++i) {
            engine::GameObject& object = list.CreateChild("Card " + std::to_string(i));
            auto& card = object.AddComponent<AffectorUIProvider>();
            // Wired by hand, as no scene file is read here that would fill the field.
            card._buyButton = &object.AddComponent<engine::Button>();
            handler->_uiProviders.push_back(&card);
        }
        Tick();  // the handler starts and prepares the cards
    }
    // This is the handler's own list, not a copy. After the tick it can hold more cards than were
    // authored.
    std::vector<AffectorUIProvider*>& Cards() { return handler->_uiProviders; }
    engine::Button& ButtonOf(int i) { return *Cards().at(static_cast<std::size_t>(i))->_buyButton; }
    // Calls the card directly and not through its button, so a press gets to the code even when
    // the button is off or the card is hidden.
    void Buy(int card) { Cards().at(static_cast<std::size_t>(card))->BuyAffector(); }
    static void PutCoins(float amount) {
        CurrencyController::PutCurrency(ECurrencyType::coins, ScalableCurrency(amount));
    }

    AffectorsHandler* handler = nullptr;
};

// Three upgrades mean three flags, whatever the saved text holds. Each case opens a new
// restaurant, reads the text, and then saves to see the repaired form: "1 0 1 1 1" is cut to 1 0
// 1, and an empty text becomes "0 0 0".
TEST_F(AffectorsHandlerTest, SavedFlagsAreReadPaddedOrCutAndEachOddityIsLogged) {
    const std::vector<std::string> ids = {"coffee_time", "all_prices", "more_clients"};
    struct Case {
        std::optional<std::string> saved;
        std::vector<int> flags;
        const char* logged;  // "" for nothing
    };
    // In the last case both "x" and "7" turn into 0, while the valid "1" in front of them is kept.
    const Case cases[] = {
        {std::nullopt, {0, 0, 0}, ""},
        {"", {0, 0, 0}, ""},
        {"0 1 0", {0, 1, 0}, ""},
        {"1", {1, 0, 0}, "holds 1 flags for the 3 upgrades of the level; the missing ones read as 0"},
        {"1 0 1 1 1", {1, 0, 1}, "holds 5 flags for the 3 upgrades of the level; the surplus is dropped"},
        {"1 x 7", {1, 0, 0}, "is not a list of 0/1 flags; a piece other than 0 or 1 reads as 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.value_or("(no key)"));
        // Must exist before OpenWith, since the flags are read and reported in there.
        engine::LogCapture log;
        OpenWith(ids, 1, c.saved);
        EXPECT_EQ(handler->affectorIndexesInfo(), c.flags);
        // An empty `logged` asks only that no line mentions the key of the flags; other log lines
        // are allowed.
        if (*c.logged) EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
        else EXPECT_EQ(log.Text().find("affector_indexes_info"), std::string::npos) << log.Text();
        // The cards follow the flags read, and the next save writes one flag per upgrade.
        for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(Cards()[i]->shown(), c.flags[i] == 0) << i;
        handler->Save();
        std::string text;
        // Builds the expected text with single spaces between the flags and none at the ends.
        for (const int flag : c.flags) text += (text.empty() ? "" : " ") + std::to_string(flag);
        EXPECT_EQ(store().GetString(kFlagsKey), text);
    }
}

// Covers both mismatches of cards and upgrades: one card for four upgrades, then three cards for
// one.
TEST_F(AffectorsHandlerTest, CardsAreCopiedForALongerListAndSurplusOnesHidden) {
    // The second flag is set, so one of the cards made for the list has to end up hidden.
    OpenWith({"coffee_time", "all_prices", "chefs_speed", "more_clients"}, 1, "0 1 0 0");
    ASSERT_EQ(Cards().size(), 4u);
    // The copies must share the authored card's parent, or they would fall outside the window's
    // list.
    const engine::GameObject* parent = Cards()[0]->gameObject().parent();
    std::vector<std::string> ids;
    for (AffectorUIProvider* card : Cards()) {
        EXPECT_EQ(card->gameObject().parent(), parent);
        ids.push_back(card->id());
    }
    // The bought one is hidden and keeps no id of this run.
    EXPECT_EQ(ids, (std::vector<std::string>{"coffee_time", "", "chefs_speed", "more_clients"}));
    EXPECT_FALSE(Cards()[1]->shown());
    EXPECT_EQ(Cards()[3]->price().ToString(), "25");
    EXPECT_EQ(Cards()[3]->titleId(), "title_more_clients");

    // Opens a fresh restaurant, so nothing of the four cards above is left in the list.
    OpenWith({"coffee_time"}, 3);
    EXPECT_TRUE(Cards()[0]->shown());
    EXPECT_FALSE(Cards()[1]->shown());
    EXPECT_FALSE(Cards()[2]->shown());
}

// A single line shows its own picture and all lines together a common one with the "_alt"
// sub-icons. Speed upgrades of workers and of clients share one icon and have no sub-icon.
TEST_F(AffectorsHandlerTest, IconsFollowTheTargetAndTheKind) {
    OpenWith({"coffee_time", "hotDog_price", "all_prices", "chefs_speed", "workers_price", "extra_chef",
              "clients_speed", "more_clients"});
    const std::string P = "Sprites/ResourceIcons/";
    const std::vector<std::pair<std::string, AffectorsHandler::Icons>> expected = {
        {"coffee_time", {P + "coffee_big", P + "time"}},
        {"hotDog_price", {P + "hotDog_big", P + "price"}},
        {"all_prices", {P + "factories", P + "price_alt"}},
        {"all_time", {P + "factories", P + "time_alt"}},
        {"chefs_speed", {P + "speed", ""}},
        {"workers_price", {P + "worker", P + "price"}},
        {"extra_chef", {P + "worker", P + "plus"}},
        {"clients_speed", {P + "speed", ""}},
        {"more_clients", {P + "client", P + "plus"}},
    };
    // "all_time" is not among the ids of this level, yet its icons are found: they are deduced
    // from the table entry, not from a card.
    for (const auto& [id, icons] : expected) EXPECT_EQ(handler->DeduceIcons(id), icons) << id;
    // The cards show them; a card without a sub-icon hides that image's object.
    EXPECT_EQ(Cards()[0]->iconSprite(), P + "coffee_big");
    EXPECT_EQ(Cards()[0]->subIconSprite(), P + "time");
    EXPECT_EQ(Cards()[3]->subIconSprite(), "");
}

// Follows the balance through 0, 20, 21 and 1 coins. The event is raised once per change that
// leaves something affordable, not once per card.
TEST_F(AffectorsHandlerTest, ButtonsAndTheAvailabilityEventFollowTheCoins) {
    OpenWith({"coffee_time", "hotDog_price", "extra_chef"});
    int raised = 0;
    // `sub` is declared after `raised`, so it is destroyed first and the counter outlives it.
    auto sub = AffectorsHandler::OnAnyAffectorAvaliable.Connect(engine::Delegate<>::FromCallable([&] { ++raised; }));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(ButtonOf(i).interactable()) << i;
    EXPECT_EQ(raised, 0);

    // A price equal to the balance counts as covered: 20 coins pay the upgrade that costs 20.
    PutCoins(20);  // covers the first two
    EXPECT_TRUE(ButtonOf(0).interactable());
    EXPECT_TRUE(ButtonOf(1).interactable());
    EXPECT_FALSE(ButtonOf(2).interactable());
    EXPECT_EQ(raised, 1);
    PutCoins(1);  // still affordable: raised again
    EXPECT_EQ(raised, 2);

    // Buying the dearer one leaves 1 coin: nothing is affordable, nothing raised.
    Buy(1);
    EXPECT_EQ(Coins().ToString(), "1");
    EXPECT_FALSE(ButtonOf(0).interactable());
    EXPECT_EQ(raised, 2);
    // A press the coins do not cover is ignored.
    Buy(2);
    EXPECT_EQ(handler->affectorIndexesInfo(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(Coins().ToString(), "1");
}

// Each case reads one value before and after a purchase. Some watch a value that must not move,
// such as the coffee price when only hot dogs get dearer.
TEST_F(AffectorsHandlerTest, EveryKindOfUpgradeActsOnTheLiveControllers) {
    struct Case {
        const char* id;
        // The fixture comes in as an argument and the value is looked up at call time, because the
        // cases are built before any restaurant is open.
        std::function<float(AffectorsHandlerTest&)> read;
        float before;
        float after;
    };
    const auto coffee = [](AffectorsHandlerTest& t) -> FactoryHandler& { return t.line(EResourceType::coffee); };
    const auto hotDog = [](AffectorsHandlerTest& t) -> FactoryHandler& { return t.line(EResourceType::hotDog); };
    // Sums check two values at once: the prices of both lines go from 1 + 1 = 2 to 1.5 + 1.5 = 3.
    // For "workers_price" the sum is one speed multiplier plus one chef, which stays at 2.
    const Case cases[] = {
        {"coffee_time", [&](auto& t) { return coffee(t).productionTimeMultiplier(); }, 1.0f, 0.5f},
        {"hotDog_price", [&](auto& t) { return hotDog(t).resourcePriceMultiplier(); }, 1.0f, 2.0f},
        {"hotDog_price", [&](auto& t) { return coffee(t).resourcePriceMultiplier(); }, 1.0f, 1.0f},
        {"all_prices",
         [&](auto& t) { return coffee(t).resourcePriceMultiplier() + hotDog(t).resourcePriceMultiplier(); }, 2.0f,
         3.0f},
        // All lines faster has no effect: it is paid all the same.
        {"all_time",
         [&](auto& t) { return coffee(t).productionTimeMultiplier() + hotDog(t).productionTimeMultiplier(); }, 2.0f,
         2.0f},
        {"chefs_speed", [](auto& t) { return t.workers().chefsMovingSpeedMultiplier(); }, 1.0f, 1.5f},
        {"waiters_speed", [](auto& t) { return t.workers().waitersMovingSpeedMultiplier(); }, 1.0f, 1.25f},
        {"waiters_speed", [](auto& t) { return t.workers().chefsMovingSpeedMultiplier(); }, 1.0f, 1.0f},
        // 1.9 is one chef, and a chef also when the upgrade says "not a chef".
        {"extra_chef", [](auto& t) { return static_cast<float>(t.workers().chefCount()); }, 1.0f, 2.0f},
        {"extra_chef", [](auto& t) { return static_cast<float>(t.workers().waiterCount()); }, 1.0f, 1.0f},
        {"workers_price", [](auto& t) { return t.workers().chefsMovingSpeedMultiplier() + t.workers().chefCount(); },
         2.0f, 2.0f},
        {"clients_speed", [](auto& t) { return t.clients().movingSpeedMultiplier(); }, 1.0f, 1.2f},
        {"more_clients", [](auto& t) { return static_cast<float>(t.clients().maxClientCount()); }, 3.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A single upgrade per restaurant keeps the effects apart, and it is always card 0 with
        // "1" as the whole saved text.
        OpenWith({c.id});
        const ScalableCurrency price = AffectorsHandler::affectors()->at(c.id).price;
        // Exactly the price is paid in, so a balance of 0 afterwards proves that the full price
        // was charged and no more.
        CurrencyController::PutCurrency(ECurrencyType::coins, price);
        EXPECT_FLOAT_EQ(c.read(*this), c.before);
        Buy(0);
        EXPECT_FLOAT_EQ(c.read(*this), c.after);
        EXPECT_EQ(Coins().ToString(), "0");
        EXPECT_FALSE(Cards()[0]->shown());
        EXPECT_EQ(store().GetString(kFlagsKey), "1");
    }
}

// Takes one purchase through a repeated press, a relaunch and a move to another restaurant.
TEST_F(AffectorsHandlerTest, ABoughtUpgradeIsNeverOfferedAgainInTheRestaurant) {
    OpenWith({"coffee_time", "extra_chef"});
    PutCoins(100);
    Buy(1);
    // The restaurant starts with one chef, and the upgrade adds one.
    EXPECT_EQ(workers().chefCount(), 2);
    // A second press of the hidden card (a stale one) pays nothing and hires nobody.
    Buy(1);
    EXPECT_EQ(workers().chefCount(), 2);
    // 100 coins less one payment of 40; a second payment would leave 20.
    EXPECT_EQ(Coins().ToString(), "60");

    // A relaunch in the same restaurant reads the flags: the card stays hidden, a press buys nothing.
    OpenWith({"coffee_time", "extra_chef"}, 1, std::nullopt, true);
    EXPECT_EQ(handler->affectorIndexesInfo(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(Cards()[0]->shown());
    EXPECT_FALSE(Cards()[1]->shown());
    // Still two: the chef comes back with the saved state, and loading a set flag does not hire
    // another.
    EXPECT_EQ(workers().chefCount(), 2);
    Buy(1);
    EXPECT_EQ(workers().chefCount(), 2);
    EXPECT_EQ(Coins().ToString(), "60");

    // Moving out forgets the flags, also when the handler goes with its restaurant afterwards.
    LevelEvents::OnStartLoadingScene.Invoke();
    // This upgrade was never bought, so its card is hidden by the move and not by a flag.
    EXPECT_FALSE(Cards()[0]->shown());
    Close();
    // Checked after closing, as a save made while the handler is destroyed would bring the key
    // back.
    EXPECT_FALSE(saved->contains(std::string(kFlagsKey)));
}

}  // namespace game
