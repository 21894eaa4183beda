// The customers' speech bubbles in the shipped first restaurant, played by the autoplayer:
// hidden until a worker has taken the order, then the ordered item with its count, then the
// heart alone until the customer leaves; copies of the customer made later bring their own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/app/Autoplayer.h"
#include "game/core/orders/AbstractClient.h"
#include "game/core/orders/ClientUIProvider.h"
#include "game/core/orders/Order.h"
#include "game/core/orders/Resource.h"
#include "game/core/orders/TaskManager.h"
#include "game/ui/IconAmountHandler.h"
#include "game/ui/UiLayoutElement.h"

namespace {

// What a customer's bubble shows now.
struct BubbleView {
    bool shown = false;
    std::string sprite;       // of the first slot
    bool countShown = false;  // the first slot's badge
    std::string count;
    bool secondSlotShown = false;
    bool narrowRow = false;  // the icon row prefers its minimum width
};

BubbleView Look(const game::AbstractClient& client) {
    BubbleView view;
    auto* provider = client.gameObject().GetComponentInChildren<game::ClientUIProvider>(true);
    if (!provider) return view;
    const engine::GameObject* bubble = provider->gameObject().Find("Bubble");
    view.shown = bubble && bubble->activeInHierarchy();
    const auto slots = provider->gameObject().GetComponentsInChildren<game::IconAmountHandler>(true);
    if (!slots.empty()) {
        view.sprite = slots[0]->icon()->sprite();
        view.countShown = slots[0]->amountText()->gameObject().parent()->activeSelf();
        view.count = slots[0]->amountText()->text();
    }
    view.secondSlotShown = slots.size() > 1 && slots[1]->gameObject().activeSelf();
    if (auto* row = provider->gameObject().GetComponentInChildren<game::UiLayoutElement>(true))
        view.narrowRow = row->GetComponent<engine::LayoutElement>()->preferredWidth() == row->minWidth();
    return view;
}

std::string OrderedSprite(const game::Order& order) {
    return "Sprites/ResourceIcons/" + std::string(game::ToString(order.content().begin()->first->type()));
}

class CustomerBubbleTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng.LoadScene("Level 0");
        eng.CreateObject("Autoplayer").AddComponent<game::Autoplayer>();
        eng.Tick(0.02f);
    }
    void TearDown() override { eng.Quit(); }

    // Plays until `done` holds, at most `seconds`.
    bool PlayUntil(const std::function<bool()>& done, double seconds = 60.0) {
        for (double t = 0; t < seconds; t += 0.02) {
            if (done()) return true;
            eng.Tick(0.02f);
        }
        return done();
    }
    // A customer waiting at its place with an open order, other than `except`.
    game::AbstractClient* WaitingWithOrder(const game::AbstractClient* except = nullptr) {
        for (auto* client : eng.FindObjectsOfType<game::AbstractClient>())
            if (client != except && client->state == game::EClientState::pending &&
                game::TaskManager::GetOrderByClient(client))
                return client;
        return nullptr;
    }
    void ExpectShowsItsOrder(const game::AbstractClient& client) {
        const game::Order* order = game::TaskManager::GetOrderByClient(&client);
        ASSERT_NE(order, nullptr);
        const BubbleView view = Look(client);
        EXPECT_TRUE(view.shown);
        EXPECT_EQ(view.sprite, OrderedSprite(*order));
        EXPECT_TRUE(view.countShown);
        EXPECT_EQ(view.count, "1");
        EXPECT_FALSE(view.secondSlotShown);
        EXPECT_TRUE(view.narrowRow) << "one item: the narrow row";
    }

    engine::Engine eng;
};

TEST_F(CustomerBubbleTest, ShowsTheOrderOnceTakenThenTheHeartUntilTheCustomerLeaves) {
    game::AbstractClient* first = nullptr;
    ASSERT_TRUE(PlayUntil([&] { return (first = WaitingWithOrder()) != nullptr; }));
    EXPECT_FALSE(Look(*first).shown) << "arrived, order not taken yet";

    ASSERT_TRUE(PlayUntil([&] { return Look(*first).shown; })) << "the order is never taken";
    ExpectShowsItsOrder(*first);

    ASSERT_TRUE(PlayUntil([&] { return !game::TaskManager::GetOrderByClient(first); }));
    const BubbleView thanks = Look(*first);
    EXPECT_TRUE(thanks.shown);
    EXPECT_EQ(thanks.sprite, "Sprites/ResourceIcons/heart");
    EXPECT_FALSE(thanks.countShown) << "the heart has no count";
    EXPECT_FALSE(thanks.secondSlotShown);

    ASSERT_TRUE(PlayUntil([&] { return !Look(*first).shown; }, 2.0));
    EXPECT_EQ(first->state, game::EClientState::unavaliable);
}

TEST_F(CustomerBubbleTest, CopiedCustomersShowTheirOwnOrders) {
    // The placed customer comes first; everyone else is a copy made by the clients controller.
    game::AbstractClient* first = nullptr;
    ASSERT_TRUE(PlayUntil([&] { return (first = WaitingWithOrder()) != nullptr; }));
    game::AbstractClient* copy = nullptr;
    ASSERT_TRUE(PlayUntil(
        [&] {
            copy = WaitingWithOrder(first);
            return copy && Look(*copy).shown;
        },
        120.0))
        << "no copied customer ever shows a bubble";
    ExpectShowsItsOrder(*copy);
}

}  // namespace
