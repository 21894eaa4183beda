/*
 * Follows the bubble over a customer from hidden, through the ordered item, to the closing heart.
 * The fixture builds the bubble by hand and wires it to the provider, with doubles for the icons
 * and the row that record what they are told. The test then plays one order from start to end, so
 * each block relies on the state left by the block before.
 */
#include "game/core/orders/ClientUIProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrdersTestScene.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/orders/IIconAmountHandler.h"
#include "game/core/orders/ILayoutElement.h"
#include "game/core/orders/TaskManager.h"

namespace orders_test {
namespace {

// Keeps the last sprite and amount it was given. shown() reads the icon's own active flag, so it
// says nothing about whether the bubble around it is visible.
class TestIcon : public engine::Component, public game::IIconAmountHandler {
public:
    void Set(const std::string& spritePath, int amount) override {
        sprite = spritePath;
        // The parameter hides the member of the same name, hence this->.
        this->amount = amount;
    }
    bool shown() const { return gameObject().activeSelf(); }
    std::string sprite;
    int amount = 0;
};
REGISTER_COMPONENT(TestIcon, engine::Component);

// Reports a fixed minimum width and keeps all widths set on it, so a test can check how often the
// width was set as well as its value.
class TestRow : public engine::Component, public game::ILayoutElement {
public:
    float minWidth() const override { return 40.0f; }
    void setPreferredWidth(float width) override { preferred.push_back(width); }
    std::vector<float> preferred;
};
REGISTER_COMPONENT(TestRow, engine::Component);

// Customer 0 of the test restaurant gets a bubble with two icon slots; the only chef takes
// the orders and serves them.
class ClientUIProviderTest : public RestaurantFixture {
protected:
    // The restaurant must be open before client(0) can be used, and the provider is fully wired
    // before the Tick that follows.
    void SetUp() override {
        RestaurantFixture::SetUp();
        Open({});
        engine::GameObject& ui = eng->CreateObject("Bubble UI", &client(0).gameObject());
        bubble = &eng->CreateObject("Bubble", &ui);
        row = &bubble->AddComponent<TestRow>();
        for (int i = 0; i < 2; ++i)
            icons.push_back(&eng->CreateObject("Icon " + std::to_string(i), bubble).AddComponent<TestIcon>());
        auto& provider = ui.AddComponent<game::ClientUIProvider>();
        provider.setClient(&client(0));
        provider.setBubble(bubble);
        provider.setIconsContainer(row);
        provider.setIcons({icons[0], icons[1]});
        Tick();
    }

    engine::GameObject* bubble = nullptr;
    TestRow* row = nullptr;
    std::vector<TestIcon*> icons;
};

TEST_F(ClientUIProviderTest, BubbleFollowsTheOrderFromTakingToLeaving) {
    EXPECT_FALSE(bubble->activeSelf()) << "hidden when the provider starts";

    SendClientToPlace(0);
    ArriveAll();  // at the waiting place: the order is made and the chef walks over
    ASSERT_NE(game::TaskManager::GetOrderByClient(&client(0)), nullptr);
    EXPECT_FALSE(bubble->activeSelf()) << "an order not taken yet shows nothing";

    ArriveAll();  // the chef takes the order
    ASSERT_TRUE(bubble->activeSelf());
    EXPECT_EQ(icons[0]->sprite, "Sprites/ResourceIcons/coffee");
    EXPECT_EQ(icons[0]->amount, 1);
    EXPECT_TRUE(icons[0]->shown());
    EXPECT_FALSE(icons[1]->shown());
    // Comparing the whole list also proves the width was set exactly once, to the row's minimum.
    EXPECT_EQ(row->preferred, (std::vector<float>{40.0f})) << "one item: the narrow row";

    // Made, carried and handed over: only the heart, without a count, until the customer leaves.
    for (int step = 0; step < 500 && clients().sentAway.empty(); ++step) {
        // The limit of 500 rounds turns an order that gets stuck into a failed assertion below
        // instead of an endless loop.
        ArriveAll();
        Tick();
    }
    ASSERT_EQ(clients().sentAway.size(), 1u);
    EXPECT_TRUE(bubble->activeSelf());
    EXPECT_EQ(icons[0]->sprite, "Sprites/ResourceIcons/heart");
    EXPECT_EQ(icons[0]->amount, -1);
    EXPECT_TRUE(icons[0]->shown());
    EXPECT_FALSE(icons[1]->shown());

    // The two runs check at 0.3 s and 0.6 s, on either side of the half second.
    Run(0.3);
    EXPECT_TRUE(bubble->activeSelf()) << "still thanking";
    Run(0.3);
    EXPECT_FALSE(bubble->activeSelf()) << "gone when the customer leaves, half a second later";
}

}  // namespace
}  // namespace orders_test
