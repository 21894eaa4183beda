// One whole order in a headless restaurant built from authored level settings: two station
// lines, one chef, no waiters, customers and workers whose walks end on the next fixed step.
#include <gtest/gtest.h>

#include "OrdersTestScene.h"
#include "game/core/orders/Resource.h"
#include "game/core/orders/TaskManager.h"
#include "game/core/orders/WorkersController.h"
#include "game/core/stations/Factory.h"
#include "game/core/stations/FactoryHandler.h"
#include "tests/game/upgrades/TipChance.h"

namespace orders_test {
namespace {

using game::EResourceType;
using game::ScalableCurrency;
using game::TaskManager;

// The restaurant's settings as a level designer writes them.
const char* const kLevelSettings = R"({
  "_level": 3,
  "_restaurantName": "test_bistro",
  "_nextRestaurantName": "next_bistro",
  "_factoriesSettings": [
    { "type": "coffee", "openPrice": { "_numeric": 0 }, "startLevel": 1, "maxLevel": 20, "productionTime": 1.5,
      "income": { "_numeric": 12 }, "incomeFunc": { "type": "MULF", "factor": 1.1 },
      "upgradePrice": { "_numeric": 10 }, "upgradePriceFunc": { "type": "MULF", "factor": 1.2 },
      "stars": [5, 10], "defaultStarStep": 5, "maxStarsCount": 3, "openedAtStart": true },
    { "type": "hotDog", "openPrice": { "_numeric": 50 }, "startLevel": 1, "maxLevel": 20, "productionTime": 3,
      "income": { "_numeric": 40 }, "incomeFunc": { "type": "MULF", "factor": 1.1 },
      "upgradePrice": { "_numeric": 60 }, "upgradePriceFunc": { "type": "MULF", "factor": 1.2 },
      "stars": [5, 10], "defaultStarStep": 5, "maxStarsCount": 3, "avaliableAtStart": true }
  ],
  "_currenciesStartValues": [ { "type": "coins", "amount": 5 } ],
  "_visibleCurrencies": ["coins", "gems"],
  "_chefsStartCount": 1,
  "_waitersStartCount": 0,
  "_startChefsMovingSpeed": 2,
  "_startWaitersMovingSpeed": 2,
  "_maxClientsAtStart": 2,
  "_clientsStartMovingSpeed": 1
})";

class OrderFlowTest : public RestaurantFixture {
protected:
    void SetUp() override {
        RestaurantFixture::SetUp();
        RestaurantOptions options;
        options.lines = {
            TestLine{.type = EResourceType::coffee, .stations = 1, .openedStations = 1, .productionTime = 1.5f},
            TestLine{.type = EResourceType::hotDog, .stations = 1, .openedStations = 0, .productionTime = 3.0f}};
        options.placedChefs = 1;
        options.clients = 2;
        options.instantWalks = true;
        OpenWithSettings(options, nlohmann::json::parse(kLevelSettings), false);
    }
};

TEST_F(OrderFlowTest, ACustomerIsServedPaidAndTips) {
    boosters_test::UseTipChance(100.0f);
    EXPECT_EQ(Coins(), ScalableCurrency(5.0f));
    // Only coffee can be made: the hot-dog line is not bought yet.
    ASSERT_EQ(taskManager().avaliableResources().size(), 1u);

    SendClientToPlace(0);
    Tick();  // the customer arrives
    ASSERT_EQ(TaskManager::orders().size(), 1u);
    const game::Order& order = TaskManager::orders().front();
    EXPECT_EQ(order.client(), &client(0));
    ASSERT_EQ(order.content().size(), 1u);
    game::Resource* coffee = order.content().begin()->first;
    EXPECT_EQ(coffee, &line(EResourceType::coffee).producedResource());
    EXPECT_EQ(order.content().begin()->second, 1);
    // Its one task went to the only chef, who walks to the customer.
    EXPECT_EQ(chef(0).state(), game::EWorkerState::takingOrder);
    EXPECT_EQ(chef(0).target, &approach(0));

    Tick();  // the order is taken; the chef walks to the coffee station
    EXPECT_EQ(chef(0).state(), game::EWorkerState::assembling);
    EXPECT_EQ(station(EResourceType::coffee, 0).status(), game::EFactoryStatus::unavaliable);
    Tick();  // at the station: making the coffee
    EXPECT_EQ(station(EResourceType::coffee, 0).status(), game::EFactoryStatus::working);

    Run(1.6);  // made, carried and handed over
    EXPECT_EQ(Coins(), ScalableCurrency(5.0f + 12.0f));
    EXPECT_TRUE(TaskManager::orders().empty());
    ASSERT_EQ(clients().sentAway.size(), 1u);
    EXPECT_EQ(clients().sentAway[0].first, &client(0));
    EXPECT_EQ(clients().sentAway[0].second, ScalableCurrency(12.0f));
    EXPECT_EQ(client(0).animationModifier(), "coffee");
    EXPECT_EQ(chef(0).state(), game::EWorkerState::idling);
}

TEST_F(OrderFlowTest, TheSecondCustomerWaitsForTheChefAndIsServedNext) {
    SendClientToPlace(0);
    SendClientToPlace(1);
    Tick();  // both arrive
    ASSERT_EQ(TaskManager::orders().size(), 2u);
    EXPECT_EQ(TaskManager::orders().back().id(), 1);
    EXPECT_EQ(workers().waiterTaskQueue().size(), 1u) << "the only chef serves the first customer first";

    // Until the first customer is served: in that very step the chef turns to the second.
    for (int step = 0; step < 500 && TaskManager::orders().size() == 2; ++step) Tick();
    ASSERT_EQ(TaskManager::orders().size(), 1u);
    EXPECT_EQ(TaskManager::orders().front().client(), &client(1));
    EXPECT_EQ(chef(0).state(), game::EWorkerState::takingOrder);
    EXPECT_EQ(chef(0).target, &approach(1));
    EXPECT_TRUE(workers().waiterTaskQueue().empty());

    Run(2.0);
    EXPECT_TRUE(TaskManager::orders().empty());
    EXPECT_EQ(Coins(), ScalableCurrency(5.0f + 2 * 12.0f));
    ASSERT_EQ(clients().sentAway.size(), 2u);
    EXPECT_EQ(clients().sentAway[1].first, &client(1));
    // The tip booster's chance is 0 until the boosters say otherwise.
    EXPECT_EQ(clients().sentAway[1].second, ScalableCurrency::zero);
    EXPECT_TRUE(clients().clients().empty());
}

}  // namespace
}  // namespace orders_test
