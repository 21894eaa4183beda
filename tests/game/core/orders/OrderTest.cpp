/*
 * Checks how an order counts down as items are delivered. The content maps resource pointers to
 * remaining counts, yet a delivery is matched by the resource's terms and not by its address. The
 * tests need no customer, so they pass null as the client.
 */
#include "game/core/orders/Order.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace game {
namespace {

class OrderTest : public ::testing::Test {
protected:
    Resource coffee{EResourceType::coffee, ScalableCurrency(10.0f), 1.0f};
    Resource donut{EResourceType::donut, ScalableCurrency(2.5f, "a"), 1.0f};
};

// Coffee goes from 2 to 1 and keeps its entry, donut goes from 1 to 0 and loses it, and the second
// coffee empties the order.
TEST_F(OrderTest, AcceptResourceCountsDownAndRemovesTheEntryAtZero) {
    Order order(7, nullptr, {{&coffee, 2}, {&donut, 1}});
    order.AcceptResource(&coffee);
    EXPECT_EQ(order.content().at(&coffee), 1);
    order.AcceptResource(&donut);
    EXPECT_FALSE(order.content().contains(&donut));
    order.AcceptResource(&coffee);
    EXPECT_TRUE(order.content().empty());  // complete
}

TEST_F(OrderTest, AnEqualResourceInstanceMatchesTheOrderedItem) {
    Order order(1, nullptr, {{&coffee, 1}});
    // Differs from the ordered coffee in address and production time (5 against 1), but shares its
    // type and price.
    Resource sameTerms(EResourceType::coffee, ScalableCurrency(10.0f), 5.0f);
    order.AcceptResource(&sameTerms);
    EXPECT_TRUE(order.content().empty());
}

TEST_F(OrderTest, AnItemNotInTheOrderThrowsAndLeavesItUnchanged) {
    Order order(12, nullptr, {{&coffee, 1}});
    try {
        order.AcceptResource(&donut);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "No donut 2.5a resource in 12 order.");
    }
    // A price change makes the ordered item another key: the delivery no longer matches.
    coffee.setPrice(ScalableCurrency(11.0f));
    // The order holds a pointer to `coffee`, so its key now reads 11 while this delivery still
    // carries 10.
    Resource oldTerms(EResourceType::coffee, ScalableCurrency(10.0f), 1.0f);
    EXPECT_THROW(order.AcceptResource(&oldTerms), std::runtime_error);
    EXPECT_EQ(order.content().size(), 1u);
    EXPECT_EQ(order.content().at(&coffee), 1);
}

}  // namespace
}  // namespace game
