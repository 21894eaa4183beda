// Saved counts, speed factors and the order id that the game could not have written: each loads
// as its default with a short warning, is written back as the default, and the restaurant serves.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "OrdersTestScene.h"
#include "engine/core/Log.h"
#include "game/core/orders/TaskManager.h"
#include "game/core/orders/WorkersController.h"
#include "tests/game/common/LogLines.h"

namespace orders_test {
namespace {

using Value = engine::KeyValueStore::Value;

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using game_test::ExpectShortLines;

class OrdersSavedValuesTest : public RestaurantFixture {
protected:
    // One coffee line, one chef, no waiters placed or hired, walks ending at once.
    static RestaurantOptions Options() {
        RestaurantOptions options;
        options.clients = 2;
        options.maxClientsAtStart = 2;
        options.instantWalks = true;
        return options;
    }
};

TEST_F(OrdersSavedValuesTest, ValuesTheGameCannotWriteLoadAsTheirDefaultsAndTheRestaurantServes) {
    struct Key {
        const char* name;
        std::function<double(RestaurantFixture&)> loaded;
        std::function<void(RestaurantFixture&)> load;
        // The default, as the game writes it back; none for a key the flow never writes.
        std::optional<Value> written;
    };
    const Key chefs{"chef_count", [](RestaurantFixture& f) { return f.workers().chefCount(); },
                    [](RestaurantFixture& f) { f.workers().Load(); }, Value(1)};
    const Key waiters{"waiter_count", [](RestaurantFixture& f) { return f.workers().waiterCount(); },
                      [](RestaurantFixture& f) { f.workers().Load(); }, Value(0)};
    const Key chefsSpeed{"chefs_moving_speed_multiplier",
                         [](RestaurantFixture& f) { return f.workers().chefsMovingSpeedMultiplier(); },
                         [](RestaurantFixture& f) { f.workers().Load(); }, Value(1.0f)};
    const Key waitersSpeed{"waiters_moving_speed_multiplier",
                           [](RestaurantFixture& f) { return f.workers().waitersMovingSpeedMultiplier(); },
                           [](RestaurantFixture& f) { f.workers().Load(); }, Value(1.0f)};
    const Key clientsCount{"max_clients_count", [](RestaurantFixture& f) { return f.clients().maxClientCount(); },
                           [](RestaurantFixture& f) { f.clients().Load(); }, Value(2)};
    const Key clientsSpeed{"clients_moving_speed_multiplier",
                           [](RestaurantFixture& f) { return f.clients().movingSpeedMultiplier(); },
                           [](RestaurantFixture& f) { f.clients().Load(); }, Value(1.0f)};
    // Order ids start from 0 in every loaded restaurant; the flow never writes the key.
    const Key orderId{"last_order_id", [](RestaurantFixture& f) { return f.taskManager().lastOrderId(); },
                      [](RestaurantFixture& f) { f.taskManager().Load(); }, std::nullopt};
    const auto defaultOf = [](const Key& key) {
        if (!key.written) return 0.0;
        return std::visit(
            [](const auto& v) -> double {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) return 0.0;
                else return static_cast<double>(v);
            },
            *key.written);
    };

    const std::string megabyte(1 << 20, '7');
    struct Case {
        const Key& key;
        Value saved;
    };
    const Case cases[] = {
        {chefs, 1000000},
        {chefs, 0},
        {chefs, -3},
        {chefs, kIntMax},
        {chefs, kIntMin},
        {chefs, std::string("-5")},
        {chefs, megabyte},
        {waiters, -1},
        {waiters, 1000000},
        {waiters, kIntMin},
        {chefsSpeed, 0.0f},
        {chefsSpeed, -2.0f},
        {chefsSpeed, kNaN},
        {chefsSpeed, kInf},
        {chefsSpeed, 1e30f},
        {waitersSpeed, kNaN},
        {waitersSpeed, -kInf},
        {waitersSpeed, 0.0f},
        {clientsCount, 0},
        {clientsCount, -5},
        {clientsCount, kIntMax},
        {clientsCount, 1000000},
        {clientsSpeed, 0.0f},
        {clientsSpeed, kNaN},
        {clientsSpeed, -kInf},
        {clientsSpeed, -1.0f},
        {orderId, -1},
        {orderId, kIntMin},
    };
    for (const Case& c : cases) {
        const std::string shown = std::visit(
            [](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) return v.substr(0, 8);
                else return std::to_string(v);
            },
            c.saved);
        SCOPED_TRACE(std::string(c.key.name) + " = " + shown);
        const double expected = defaultOf(c.key);

        // Read by the controller of a running restaurant first: a count its start would act on
        // (a million chefs to copy) is seen before a restaurant starts with it.
        Open(Options());
        {
            engine::LogCapture log;
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, int>) store().SetInt(c.key.name, v);
                    else if constexpr (std::is_same_v<T, float>) store().SetFloat(c.key.name, v);
                    else store().SetString(c.key.name, v);
                },
                c.saved);
            c.key.load(*this);
            ASSERT_DOUBLE_EQ(c.key.loaded(*this), expected);
            EXPECT_TRUE(log.Contains(c.key.name)) << log.Text().substr(0, 300);
            ExpectShortLines(log.Text());
        }
        Close();

        // A restaurant started on the bad value plays: a customer is served and pays.
        (*saved)[c.key.name] = c.saved;
        Open(Options(), true);
        EXPECT_DOUBLE_EQ(c.key.loaded(*this), expected);
        SendClientToPlace(0);
        Run(5.0);
        EXPECT_GT(Coins(), game::ScalableCurrency::zero);
        Close();
        // The game's own saves write the default back.
        if (c.key.written) {
            EXPECT_EQ((*saved)[c.key.name], *c.key.written);
        }
    }
}

TEST_F(OrdersSavedValuesTest, TheLastOrderIdStartsAgainFromZeroInsteadOfOverflowing) {
    Open(Options());
    store().SetInt("last_order_id", kIntMax);
    taskManager().Load();
    EXPECT_EQ(taskManager().lastOrderId(), kIntMax);
    SendClientToPlace(0);
    Tick();
    ASSERT_EQ(game::TaskManager::orders().size(), 1u);
    EXPECT_EQ(game::TaskManager::orders().front().id(), kIntMax);
    EXPECT_EQ(taskManager().lastOrderId(), 0);
}

}  // namespace
}  // namespace orders_test
