/*
 * Runs the task manager inside a small restaurant scene and checks how customers become orders,
 * orders become worker tasks, and deliveries become coins, tips and departures. A test describes
 * the scene in `RestaurantOptions`, opens it, then moves customers and chefs by hand with `Arrive`
 * or raises an event directly. Results are read from the static queries, the worker queues and the
 * recording doubles. The controllers and orders are reached through statics on `TaskManager`, so a
 * level has to be open for most queries, and closing it must leave them empty.
 */
#include "game/core/orders/TaskManager.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "OrdersTestScene.h"
#include "game/app/MovingOutWindow.h"
#include "game/config/LevelSettingsProvider.h"
#include "game/core/orders/Resource.h"
#include "game/core/orders/WorkersController.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/Factory.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/core/stations/ResourceHolder.h"
#include "game/economy/CurrencyController.h"
#include "tests/game/upgrades/TipChance.h"

namespace orders_test {
namespace {

using game::EResourceType;
using game::ScalableCurrency;
using game::TaskManager;

// Adds shorthand to the shared restaurant fixture. The tests compare resources and clients by
// address, so these helpers return the scene's own objects, not copies.
class TaskManagerTest : public RestaurantFixture {
protected:
    // Customer i is at its waiting place and the task manager has been told.
    void Arrive(int i) {
        // The place has to be assigned first: `Arrive` reports that the walk is over, and it is
        // this report that leads to an order.
        SendClientToPlace(i);
        client(i).Arrive();
    }
    game::Resource& Item(EResourceType type) { return line(type).producedResource(); }
    static const game::Order& OrderOf(const TestClient& c) {
        const game::Order* order = TaskManager::GetOrderByClient(&c);
        // Throws because a gtest `ASSERT` cannot be used in a function that returns a value; a
        // missing order then fails the test instead of dereferencing null.
        if (!order) throw std::logic_error("no open order");
        return *order;
    }
    // Every station of the line is opened. A weight of 0 beside a line with a positive weight
    // keeps the item on offer while customers pick the other one, which makes the orders
    // predictable.
    static TestLine Line(EResourceType type, float weight = 1.0f, int stations = 1) {
        return TestLine{.type = type, .stations = stations, .openedStations = stations, .weight = weight};
    }
};

// ---- start-up ---------------------------------------------------------------------------

TEST_F(TaskManagerTest, StartUpAppliesTheSettingsSetsTheStaticsAndThenSignals) {
    RestaurantOptions options;
    options.chefsStartCount = 1;
    options.maxClientsAtStart = 2;
    // The defaults differ from every expected value except the coins, so a signal that was never
    // raised shows up as a failure.
    struct Seen {
        bool statics = false;
        int chefs = -1;
        int maxClients = -1;
        std::size_t windowInits = 0;
        ScalableCurrency coins;
    } seen;
    // The values are copied inside the callback, because the test is about the state at the moment
    // of the signal. Reading them after `Open` would also accept a signal raised too early.
    auto probe = engine::Delegate<>::FromCallable([&seen, this] {
        seen.statics = TaskManager::GetWorkersController() && TaskManager::GetFactoriesController() &&
                       TaskManager::GetClientsController();
        seen.chefs = eng->FindObjectOfType<game::WorkersController>(true)->chefCount();
        seen.maxClients = eng->FindObjectOfType<RecordingClientsController>(true)->maxClientCount();
        seen.windowInits = eng->FindObjectOfType<TestMovingOutWindow>(true)->inits.size();
        seen.coins = Coins();
    });
    // Subscribed before `Open`, since the signal is raised while the level starts. The event is
    // static and the probe refers to a local, so it has to be removed again before the test ends.
    TaskManager::OnStaticTaskManagerSet += probe;
    Open(options);
    TaskManager::OnStaticTaskManagerSet -= probe;

    EXPECT_TRUE(seen.statics);
    EXPECT_EQ(seen.chefs, 1);
    EXPECT_EQ(seen.maxClients, 2);
    EXPECT_EQ(seen.windowInits, 1u);
    EXPECT_EQ(seen.coins, ScalableCurrency::zero);
    EXPECT_EQ(TaskManager::GetWorkersController(), &workers());
    EXPECT_EQ(TaskManager::GetClientsController(), &clients());
    EXPECT_EQ(TaskManager::GetFactoriesController(), &factories());
    ASSERT_EQ(movingOutWindow().inits.size(), 1u);
    EXPECT_EQ(movingOutWindow().inits[0].current, "test_bistro");
    EXPECT_EQ(movingOutWindow().inits[0].next, "next_bistro");
    EXPECT_EQ(movingOutWindow().inits[0].maxLevel, 10);
    ASSERT_FALSE(fillImage().sprites.empty());
    EXPECT_EQ(fillImage().sprites.front(), "UI/progress_fill");
    ASSERT_NE(game::LevelSettingsProvider::currentSettings(), nullptr);
    EXPECT_EQ(game::LevelSettingsProvider::currentSettings()->restaurantName(), "test_bistro");
}

TEST_F(TaskManagerTest, TheFactoriesControllersFirstProgressEventFillsTheOrderableItems) {
    RestaurantOptions options;
    options.lines = {Line(EResourceType::coffee), Line(EResourceType::soda)};
    Open(options);
    // Nothing was upgraded: this came from the event the factories controller raised when it started.
    ASSERT_EQ(taskManager().avaliableResources().size(), 2u);
    // The list holds the lines' own resources, in the order in which the lines were declared.
    EXPECT_EQ(taskManager().avaliableResources()[0], &Item(EResourceType::coffee));
    EXPECT_EQ(taskManager().avaliableResources()[1], &Item(EResourceType::soda));
    ASSERT_FALSE(slider().values.empty());
    EXPECT_FLOAT_EQ(slider().values.back(), factories().currentUpdateProgress());
}

TEST_F(TaskManagerTest, AnUpgradeRefreshesTheProgressBar) {
    Open({});
    line(EResourceType::coffee).UpgradeFactoryHandler();  // no coins: nothing happens
    // Counted after the refused upgrade, so the single extra value expected below can only come
    // from the paid one.
    const std::size_t before = slider().values.size();
    game::CurrencyController::PutCurrency(game::ECurrencyType::coins, ScalableCurrency(1000.0f));
    line(EResourceType::coffee).UpgradeFactoryHandler();
    ASSERT_EQ(slider().values.size(), before + 1);
    EXPECT_GT(slider().values.back(), 0.0f);
    EXPECT_FLOAT_EQ(slider().values.back(), factories().currentUpdateProgress());
}

TEST_F(TaskManagerTest, ALevelWithoutSettingsOrReferencesFailsToLoadSayingWhat) {
    RestaurantOptions options;
    nlohmann::json settings = LevelSettingsJson(options);
    // Changed in the JSON after it was built from the options, so the scene still has its default
    // line while the settings name another type. The mismatch must stop the load.
    settings["_factoriesSettings"][0]["type"] = "bagel";  // the scene has no bagel line
    EXPECT_THROW(OpenWithSettings(options, settings, false), std::invalid_argument);
}

// ---- new customers and orders -----------------------------------------------------------

TEST_F(TaskManagerTest, TwoCustomersArrivingBeforeTheFirstEventGetConsecutiveOrdersInListOrder) {
    Open({});
    // Both customers are made pending before a single event is raised, and in reverse order. The
    // ids must therefore follow the client list (client 0 gets id 0), not the order in which the
    // states changed.
    for (int i : {1, 0}) {
        client(i).workerApproach = &approach(i);
        client(i).state = game::EClientState::pending;
    }
    clients().OnNewClientAppeared.Invoke();
    ASSERT_EQ(TaskManager::orders().size(), 2u);
    EXPECT_EQ(TaskManager::orders().front().client(), &client(0));
    EXPECT_EQ(TaskManager::orders().front().id(), 0);
    EXPECT_EQ(TaskManager::orders().back().client(), &client(1));
    EXPECT_EQ(TaskManager::orders().back().id(), 1);
    // The counter holds the next id to give out: after ids 0 and 1 it stands at 2.
    EXPECT_EQ(taskManager().lastOrderId(), 2);
    // One task each: the only chef walks to the first customer, the second order waits.
    EXPECT_EQ(chef(0).target, &approach(0));
    EXPECT_EQ(workers().waiterTaskQueue().size(), 1u);
}

TEST_F(TaskManagerTest, AWaitingCustomerGetsNoSecondOrderWhenAnotherArrives) {
    Open({});
    Arrive(0);
    const int firstId = OrderOf(client(0)).id();
    Arrive(1);
    EXPECT_EQ(TaskManager::orders().size(), 2u);
    EXPECT_EQ(OrderOf(client(0)).id(), firstId);
    EXPECT_EQ(OrderOf(client(1)).id(), firstId + 1);
    // Two orders make two tasks; the only chef has taken the first, which leaves one. A repeated
    // task for client 0 would make it two.
    EXPECT_EQ(workers().waiterTaskQueue().size(), 1u) << "one task per order, not one more for the first customer";
}

TEST_F(TaskManagerTest, EveryOrderIsOneUnitOfOneOrderableItemAndOneTask) {
    RestaurantOptions options;
    options.lines = {Line(EResourceType::coffee, 1.0f), Line(EResourceType::bagel, 3.0f)};
    options.clients = 12;
    options.maxClientsAtStart = 12;
    Open(options);
    for (int i = 0; i < options.clients; ++i) Arrive(i);
    ASSERT_EQ(TaskManager::orders().size(), 12u);
    int bagels = 0;
    for (const game::Order& order : TaskManager::orders()) {
        ASSERT_EQ(order.content().size(), 1u);
        // An order's content maps a resource pointer to a count, so the item can be compared by
        // address.
        const auto& [item, count] = *order.content().begin();
        EXPECT_EQ(count, 1);
        EXPECT_TRUE(item == &Item(EResourceType::coffee) || item == &Item(EResourceType::bagel));
        bagels += item == &Item(EResourceType::bagel) ? 1 : 0;
    }
    // With weights 1 and 3 about nine of twelve would be bagels, but the choice is random. The
    // bounds only require that both items turn up.
    EXPECT_GT(bagels, 0);
    EXPECT_LT(bagels, 12);
    // The chef carries one task, the other eleven wait.
    EXPECT_EQ(workers().waiterTaskQueue().size(), 11u);
}

TEST_F(TaskManagerTest, ACustomerWhenNothingCanBeOrderedIsAClearError) {
    RestaurantOptions options;
    options.lines = {};
    Open(options);
    // The state is set by hand and the event raised here, so the exception comes straight out of
    // `Invoke` and into the catch below.
    client(0).state = game::EClientState::pending;
    try {
        clients().OnNewClientAppeared.Invoke();
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("Client 0"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("offers nothing to order"), std::string::npos) << e.what();
    }
}

// ---- deliveries, coins and tips ---------------------------------------------------------

struct TipCase {
    float chancePercent;
    bool tips;
};

// gtest finds this overload by argument-dependent lookup and uses it to show the parameter in its
// messages.
void PrintTo(const TipCase& c, std::ostream* os) { *os << c.chancePercent << "%"; }

class TipChanceTest : public TaskManagerTest, public ::testing::WithParamInterface<TipCase> {};

TEST_P(TipChanceTest, ACompletedOrderTipsItsItemsPriceByTheBoostersChance) {
    // Set before the level opens, so the chance already applies to the first delivery.
    boosters_test::UseTipChance(GetParam().chancePercent);
    RestaurantOptions options;
    options.clients = 20;
    options.maxClientsAtStart = 20;
    Open(options);
    game::Resource& coffee = Item(EResourceType::coffee);
    for (int i = 0; i < options.clients; ++i) {
        Arrive(i);
        // Delivers directly, without waiting for a chef. An order is one unit of one item, so this
        // one call completes it and the customer is sent away at once. The recorded pair is the
        // client and the tip, with zero standing for no tip.
        taskManager().CheckOrderByClient(&coffee, &client(i));
        ASSERT_EQ(clients().sentAway.size(), static_cast<std::size_t>(i + 1));
        EXPECT_EQ(clients().sentAway.back().first, &client(i));
        EXPECT_EQ(clients().sentAway.back().second, GetParam().tips ? coffee.price() : ScalableCurrency::zero);
    }
    // Twenty deliveries at price 10 make 200 in both cases. At 100 percent another 200 is handed
    // out as tips but must not show up in the balance yet.
    EXPECT_EQ(Coins(), ScalableCurrency(200.0f)) << "the tips are paid when they are picked up, not here";
    EXPECT_TRUE(clients().clients().empty()) << "every customer sent away is no longer active";
}

INSTANTIATE_TEST_SUITE_P(Chances, TipChanceTest, ::testing::Values(TipCase{0.0f, false}, TipCase{100.0f, true}));

TEST_F(TaskManagerTest, ADeliveryPaysTheItemsPriceAtTheMomentOfDelivery) {
    Open({});
    Arrive(0);
    // The price doubles from 10 to 20 after the order was taken. Being paid 20 shows that the
    // order does not fix the price when it is made.
    line(EResourceType::coffee).MultiplyResourcePrice(2.0f);
    taskManager().CheckOrderByClient(&Item(EResourceType::coffee), &client(0));
    EXPECT_EQ(Coins(), ScalableCurrency(20.0f));
    EXPECT_EQ(TaskManager::GetOrderByClient(&client(0)), nullptr);
}

TEST_F(TaskManagerTest, AnItemThatIsNotInTheOrderThrowsBeforeAnyCoins) {
    RestaurantOptions options;
    options.lines = {Line(EResourceType::coffee, 1.0f), Line(EResourceType::soda, 0.0f)};
    Open(options);
    Arrive(0);  // soda weighs nothing: coffee
    try {
        taskManager().CheckOrderByClient(&Item(EResourceType::soda), &client(0));
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        // The text joins the resource's own description, "soda 10", with the order id 0.
        EXPECT_STREQ(e.what(), "No soda 10 resource in 0 order.");
    }
    // A refused delivery leaves everything as it was: no coins, the order still open and the
    // customer still waiting.
    EXPECT_EQ(Coins(), ScalableCurrency::zero);
    EXPECT_NE(TaskManager::GetOrderByClient(&client(0)), nullptr);
    EXPECT_TRUE(clients().sentAway.empty());
    // Client 1 never arrived and has no order. That is a different error type from a wrong item,
    // so callers can tell the two apart.
    EXPECT_THROW(taskManager().CheckOrderByClient(&Item(EResourceType::coffee), &client(1)), std::logic_error)
        << "a customer without an order";
}

// ---- stations becoming free -------------------------------------------------------------

TEST_F(TaskManagerTest, AFreeStationOfAnUnorderedItemMovesNoTask) {
    RestaurantOptions options;
    // One coffee station for two chefs creates the shortage the test needs, and the weightless
    // donut line supplies a free station that no order asks for.
    options.lines = {Line(EResourceType::coffee, 1.0f), Line(EResourceType::donut, 0.0f)};
    options.placedChefs = 2;
    options.chefsStartCount = 2;
    Open(options);
    Arrive(0);
    Arrive(1);
    ASSERT_TRUE(chef(0).Arrive());  // takes coffee to the only coffee station
    ASSERT_TRUE(chef(1).Arrive());  // no coffee station left: the task waits for one
    ASSERT_EQ(workers().chefTaskQueue().size(), 1u);
    ASSERT_EQ(chef(1).state(), game::EWorkerState::idling);

    // An idle chef and a waiting task are both at hand, so only the item type can keep this free
    // station from being assigned.
    taskManager().CheckOrdersOnResourceType(&station(EResourceType::donut, 0), &Item(EResourceType::donut));
    EXPECT_EQ(workers().chefTaskQueue().size(), 1u);
    EXPECT_EQ(chef(1).state(), game::EWorkerState::idling);
    EXPECT_EQ(station(EResourceType::donut, 0).status(), game::EFactoryStatus::idling);

    // The coffee station's turn: chef 0 makes the first coffee, and the freed station goes to chef 1.
    ASSERT_TRUE(chef(0).Arrive());
    // Long enough to finish one coffee. Finishing frees the station, and that alone must hand the
    // waiting task to chef 1, as the test makes no further call to the task manager.
    Run(2.1);
    EXPECT_TRUE(workers().chefTaskQueue().empty());
    EXPECT_EQ(chef(1).state(), game::EWorkerState::assembling);
    EXPECT_EQ(chef(1).currentTask()->client, &client(1));
    EXPECT_EQ(chef(0).state(), game::EWorkerState::deliveringToEndPoint);
}

// ---- static queries ---------------------------------------------------------------------

TEST_F(TaskManagerTest, TheFirstClientOfAResourceIsThatOfTheOldestOrderHoldingIt) {
    RestaurantOptions options;
    options.lines = {Line(EResourceType::coffee, 1.0f), Line(EResourceType::donut, 0.0f)};
    Open(options);
    try {
        // With no open orders the query throws instead of returning null, so callers must know
        // that an order for the item exists.
        TaskManager::GetFirstClientOfResource(&Item(EResourceType::coffee));
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No such a client.");
    }
    // Client 1 arrives first, so the oldest order belongs to the client that is later in the list.
    // A search by list position would return client 0 and fail.
    Arrive(1);
    Arrive(0);
    EXPECT_EQ(TaskManager::GetFirstClientOfResource(&Item(EResourceType::coffee)), &client(1));
    // The donut is on offer but nobody ordered it, which counts the same as having no orders.
    EXPECT_THROW(TaskManager::GetFirstClientOfResource(&Item(EResourceType::donut)), std::runtime_error);
}

TEST_F(TaskManagerTest, TheFirstFreeResourceHolderIsAbsentWithoutHolders) {
    Open({});
    EXPECT_EQ(TaskManager::GetFirstFreeResourceHolder(), nullptr);
    RestaurantOptions options;
    options.holders = 2;
    // Opening a second level replaces the first, and the static query has to answer from the new
    // one.
    Open(options);
    ASSERT_NE(TaskManager::GetFirstFreeResourceHolder(), nullptr);
    EXPECT_EQ(TaskManager::GetFirstFreeResourceHolder()->gameObject().name(), "Holder 0");
}

// ---- revenue estimate -------------------------------------------------------------------

struct RevenueCase {
    const char* name;
    bool lineOpened;
    int placedWaiters;
    int clients;
    int maxClients;
    float expected;
};

void PrintTo(const RevenueCase& c, std::ostream* os) { *os << c.name; }

class RevenueTest : public TaskManagerTest, public ::testing::WithParamInterface<RevenueCase> {};

// One line of production time 2 s with one station and price 10, one chef of speed 2: 3600 / 2
// x 1 = 1800 items' worth, x 10 = 18 000, / 2 = 9 000, / the customer frequency.
TEST_P(RevenueTest, AverageRevenuePerHour) {
    const RevenueCase& c = GetParam();
    RestaurantOptions options;
    options.lines = {
        TestLine{.type = EResourceType::coffee, .productionTime = 2.0f, .price = 10.0f, .opened = c.lineOpened}};
    options.chefsSpeed = 2.0f;
    options.placedWaiters = c.placedWaiters;
    options.waitersStartCount = c.placedWaiters;
    // Set in every case, but it counts only when a waiter is present: the worked example divides
    // 18 000 by the chef's 2 alone.
    options.waitersSpeed = 3.0f;
    options.clients = c.clients;
    // The frequency uses this limit and not the number of customers in the scene: with two
    // customers and a limit of 4 it is 1 / 4, giving 36 000. Using the two would give 18 000.
    options.maxClientsAtStart = c.maxClients;
    options.clientsSpeed = 1.0f;
    Open(options);
    EXPECT_EQ(TaskManager::CalculateAverageRevenuePerHour(), ScalableCurrency(c.expected))
        << TaskManager::CalculateAverageRevenuePerHour().ToString();
}

INSTANTIATE_TEST_SUITE_P(Cases, RevenueTest,
                         ::testing::Values(RevenueCase{"NoOpenedLine", false, 0, 1, 1, 0.0f},
                                           RevenueCase{"WorkedExample", true, 0, 1, 1, 9000.0f},
                                           // No active customers: the frequency is 1, nothing is divided by zero.
                                           RevenueCase{"NoActiveCustomers", true, 0, 0, 0, 9000.0f},
                                           // Customers of mean speed 1, at most 4 at a time: 9 000 / (1 / 4).
                                           RevenueCase{"CustomerFrequency", true, 0, 2, 4, 36000.0f},
                                           // A waiter's mean speed adds to the chefs': 18 000 / (2 + 3).
                                           RevenueCase{"WithWaiters", true, 1, 1, 1, 3600.0f}),
                         [](const ::testing::TestParamInfo<RevenueCase>& info) {
                             // Becomes the suffix of the test name, where gtest accepts only
                             // letters, digits and underscores, hence names without spaces.
                             return std::string(info.param.name);
                         });

TEST_F(TaskManagerTest, WithoutALevelTheRevenueEstimateIsZero) {
    // No level is open here, so the static function has to cope without any controllers.
    EXPECT_EQ(TaskManager::CalculateAverageRevenuePerHour(), ScalableCurrency::zero);
}

// ---- saved state, moving out and the end of the level -----------------------------------

TEST_F(TaskManagerTest, TheLastOrderIdIsSavedButOrderIdsStartFromZeroInEveryLoadedLevel) {
    Open({});
    Arrive(0);
    Arrive(1);
    taskManager().Save();
    // The default of -1 cannot be a saved id, so a missing key would not pass for a value.
    EXPECT_EQ(store().GetInt("last_order_id", -1), 2);

    // The second argument keeps the store of the first level; the `Load` below depends on finding
    // the 2 that was saved there.
    Open({}, true);
    EXPECT_EQ(taskManager().lastOrderId(), 0);
    Arrive(0);
    EXPECT_EQ(OrderOf(client(0)).id(), 0);
    // Opening a level does not bring the saved id back; this explicit call does, replacing the
    // running counter 1 with 2.
    taskManager().Load();
    EXPECT_EQ(taskManager().lastOrderId(), 2);
}

TEST_F(TaskManagerTest, MovingOutResetsTheStationsWorkersAndCustomersButNotTheOrderId) {
    Open({});
    Arrive(0);
    taskManager().Save();
    // The event is static, so raising it here reaches the subscribers of the open level just as
    // the real window would.
    game::MovingOutWindow::OnExpanse.Invoke();
    EXPECT_FALSE(store().HasKey("coffee_factory_level"));
    EXPECT_FALSE(store().HasKey("factories_update_progress"));
    // Stations lose their keys altogether, while the staff and customer counts are stored again at
    // their starting values. The order id stays at 1, from the one order taken above.
    EXPECT_EQ(store().GetInt("chef_count", -1), 1);
    EXPECT_EQ(store().GetInt("waiter_count", -1), 0);
    EXPECT_EQ(store().GetInt("max_clients_count", -1), 1);
    EXPECT_EQ(store().GetInt("last_order_id", -1), 1);
}

TEST_F(TaskManagerTest, AllLinesAtTheirMaximumLevelEnableTheExpansion) {
    Open({});
    // Raised by hand, which spares the test from upgrading the line level by level.
    factories().OnAllFactoriesReachedMaxLevel.Invoke();
    EXPECT_EQ(movingOutWindow().expansionEnabled, 1);
    EXPECT_EQ(fillImage().sprites.back(), "UI/progress_fill_max");
}

TEST_F(TaskManagerTest, DestroyingTheLevelClearsTheStaticsTheOrdersAndTheSubscriptions) {
    // The event outlives every level and may already have handlers, so the count is compared with
    // this starting value and not with zero.
    const std::size_t expanseHandlers = game::MovingOutWindow::OnExpanse.Count();
    Open({});
    Arrive(0);
    EXPECT_GT(game::MovingOutWindow::OnExpanse.Count(), expanseHandlers);
    Close();
    // After closing, the statics must be null and not point at destroyed controllers. The two
    // lookups that go through them return null as well, so they may be called without a level.
    EXPECT_EQ(TaskManager::GetWorkersController(), nullptr);
    EXPECT_EQ(TaskManager::GetFactoriesController(), nullptr);
    EXPECT_EQ(TaskManager::GetClientsController(), nullptr);
    EXPECT_EQ(TaskManager::GetFirstFreeResourceHolder(), nullptr);
    EXPECT_EQ(TaskManager::GetFirstFreeFactoryOfType(EResourceType::coffee), nullptr);
    EXPECT_TRUE(TaskManager::orders().empty());
    EXPECT_EQ(game::MovingOutWindow::OnExpanse.Count(), expanseHandlers);
}

}  // namespace
}  // namespace orders_test
