/*
 * Checks that a holder keeps the resource pointers it is given in insertion order, repeats
 * included, and that removal matches by equality instead of by address. Type and price decide
 * equality, so two separate instances can stand for the same item.
 */
#include "game/core/stations/ResourceHolder.h"

#include <gtest/gtest.h>

#include "StationsTestScene.h"
#include "game/core/orders/Resource.h"

namespace stations_test {
namespace {

using game::EResourceType;
using game::Resource;
using game::ScalableCurrency;

class ResourceHolderTest : public StationsFixture {
protected:
    game::ResourceHolder& LoadHolder() {
        SceneBuilder scene;
        scene.AddHolder();
        LoadScene(scene.Json());
        return *eng->FindObjectOfType<game::ResourceHolder>();
    }
    Resource coffee{EResourceType::coffee, ScalableCurrency(10.0f), 1.0f};
    Resource otherCoffee{EResourceType::coffee, ScalableCurrency(10.0f), 3.0f};  // equal by type and price
    Resource dearCoffee{EResourceType::coffee, ScalableCurrency(20.0f), 1.0f};
    Resource donut{EResourceType::donut, ScalableCurrency(10.0f), 1.0f};
};

TEST_F(ResourceHolderTest, StartsFreeAndEmptyAndKeepsItemsInOrder) {
    game::ResourceHolder& holder = LoadHolder();
    EXPECT_EQ(holder.status(), game::EResourceHolderStatus::free);
    EXPECT_TRUE(holder.resources().empty());
    holder.SetResource(&donut);
    holder.SetResource(&coffee);
    // The same pointer goes in twice and stays as two entries, so the list isn't a set.
    holder.SetResource(&coffee);
    EXPECT_EQ(holder.resources(), (std::vector<Resource*>{&donut, &coffee, &coffee}));
}

TEST_F(ResourceHolderTest, RemoveTakesOutTheFirstEqualEntryOnly) {
    game::ResourceHolder& holder = LoadHolder();
    holder.SetResource(&dearCoffee);
    holder.SetResource(&coffee);
    holder.SetResource(&donut);
    holder.SetResource(&coffee);

    // Searching from the front, dearCoffee is passed over for its price of 20, and the coffee at
    // index 1 goes. The later coffee stays, now last.
    holder.RemoveResource(&otherCoffee);  // another instance, equal to `coffee`
    EXPECT_EQ(holder.resources(), (std::vector<Resource*>{&dearCoffee, &donut, &coffee}));

    // Salad shares the price of 10 with other entries but not their type, so nothing matches. A
    // null argument is ignored as well.
    Resource salad{EResourceType::salad, ScalableCurrency(10.0f), 1.0f};
    holder.RemoveResource(&salad);
    holder.RemoveResource(nullptr);
    EXPECT_EQ(holder.resources().size(), 3u);
}

}  // namespace
}  // namespace stations_test
