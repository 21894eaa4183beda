// While doubled income runs, a delivery pays twice the item's price; the tip does not double.
#include <gtest/gtest.h>

#include "OrdersTestScene.h"
#include "game/core/orders/TaskManager.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/economy/CurrencyController.h"
#include "tests/game/upgrades/TipChance.h"

namespace orders_test {
namespace {

using game::EResourceType;
using game::ScalableCurrency;

// One open coffee station, one chef and one customer, so that a single delivery accounts for the
// whole change in the balance.
class DoubleIncomeTest : public RestaurantFixture {
protected:
    void SetUp() override {
        RestaurantFixture::SetUp();
        RestaurantOptions options;
        options.lines = {
            TestLine{.type = EResourceType::coffee, .stations = 1, .openedStations = 1, .productionTime = 1.0f}};
        options.placedChefs = 1;
        options.clients = 1;
        options.instantWalks = true;
        Open(options);
    }
    void TearDown() override {
        // The flag is set through a static call and not through the fixture, so it is cleared here
        // to keep it from reaching later tests.
        game::CurrencyController::SetDoubleIncomeActive(false);
        RestaurantFixture::TearDown();
    }
};

TEST_F(DoubleIncomeTest, ADeliveryPaysTwiceThePriceWhileDoubledIncomeRuns) {
    boosters_test::UseTipChance(100.0f);
    const ScalableCurrency before = Coins();
    const ScalableCurrency price = line(EResourceType::coffee).producedResource().price();
    game::CurrencyController::SetDoubleIncomeActive(true);
    SendClientToPlace(0);
    // Leaves ample time for the one second of production, since instant walks add only a few
    // steps.
    Run(3.0);
    ASSERT_EQ(clients().sentAway.size(), 1u);
    // The two checks separate payment from tip: at a price of 10 the balance must rise by exactly
    // 20, while the tip recorded with the customer stays 10.
    EXPECT_EQ(Coins(), before + price * 2.0f);
    EXPECT_EQ(clients().sentAway[0].second, price);
}

}  // namespace
}  // namespace orders_test
