// The shipped first restaurant started on a save where every value is one the game cannot write:
// each loads as its default, the log stays readable, and the autoplayer serves customers.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game/app/Autoplayer.h"
#include "game/core/orders/ClientsController.h"
#include "game/core/orders/TaskManager.h"
#include "game/core/orders/WorkersController.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/economy/CurrencyController.h"

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Fills the store with values of the right type but outside what the game would save: extremes of
// int, negative amounts, NaN and infinities. A key added to the save needs a bad value here and a
// check of its default in the test.
void SeedGarbage(engine::KeyValueStore& store) {
    // 1 << 20 is 1,048,576 dashes: text that is no number and no list of boosters, and long enough
    // to swamp the log if a warning quoted it whole.
    const std::string megabyte(1 << 20, '-');
    store.SetInt("chef_count", 1000000);
    store.SetInt("waiter_count", kIntMin);
    store.SetFloat("chefs_moving_speed_multiplier", kNaN);
    store.SetFloat("waiters_moving_speed_multiplier", -kInf);
    store.SetInt("max_clients_count", 0);
    store.SetFloat("clients_moving_speed_multiplier", 0.0f);
    store.SetInt("last_order_id", kIntMax);
    // The item name is the prefix of each key of a production line, as in "coffee_factory_level".
    for (const char* item : {"coffee", "hotDog"}) {
        const std::string line(item);
        store.SetInt(line + "_factory_level", kIntMax);
        store.SetInt(line + "_stars.x", kIntMin);
        store.SetInt(line + "_stars.y", kIntMax);
        store.SetInt(line + "_stars_steps.x", kIntMin);
        store.SetInt(line + "_stars_steps.y", kIntMin);
        store.SetInt(line + "_status", 7);
        store.SetFloat(line + "_production_time_multiplier", kInf);
        store.SetFloat(line + "_resource_price_multiplier", -1.0f);
        store.SetInt(line + "_factories_opened", kIntMax);
        store.SetString(line + "_last_clear_income", "-5");
        store.SetString(line + "_upgrade_price", megabyte);
    }
    // NaN compares false with everything, so a check such as x < 0 || x > 1 lets it through; the
    // loading code has to refuse it in another way.
    store.SetFloat("factories_update_progress_step", kNaN);
    store.SetFloat("factories_update_progress", kInf);
    store.SetInt("max_level_factories_count", kIntMax);
    store.SetString("currencies_coins", "-1000");
    store.SetString("currencies_gems", "-5");
    store.SetString("persistent_boosters_info", megabyte);
    store.SetInt("localization", 99);
    store.SetInt("music", 7);
    store.SetInt("sound", -3);
}

TEST(DamagedSaveTest, EveryValueLoadsAsItsDefaultAndTheAutoplayerServesCustomers) {
    engine::EngineServices services;
    services.clock = std::make_unique<engine::VirtualClock>();
    engine::Engine eng(std::move(services));
    // The garbage has to be in the store before the scene loads, so that the first read of each
    // value already meets it. The log capture also starts before the load, to catch the warnings
    // that loading writes.
    SeedGarbage(eng.store());
    engine::LogCapture log;
    eng.LoadScene("Level 0");

    // The counts are read before the first frame: a restaurant starting with a million chefs
    // would copy them all.
    game::WorkersController* workers = game::TaskManager::GetWorkersController();
    ASSERT_NE(workers, nullptr);
    workers->Load();
    // An ASSERT, because the Tick below starts the restaurant with this count and must not run if
    // the seeded million came through.
    ASSERT_EQ(workers->chefCount(), 1);
    eng.Tick(0.02f);

    EXPECT_EQ(workers->chefCount(), 1);
    EXPECT_EQ(workers->waiterCount(), 0);
    EXPECT_EQ(workers->chefsMovingSpeedMultiplier(), 1.0f);
    EXPECT_EQ(workers->waitersMovingSpeedMultiplier(), 1.0f);
    const game::ClientsController* clients = game::TaskManager::GetClientsController();
    EXPECT_EQ(clients->maxClientCount(), 2);
    EXPECT_EQ(clients->movingSpeedMultiplier(), 1.0f);
    const game::FactoriesController* factories = game::TaskManager::GetFactoriesController();
    for (const game::FactoryHandler* line : factories->GetAllFactoryHandlers()) {
        SCOPED_TRACE(game::ToString(line->producedResource().type()));
        // Each line is compared with its own start level, which may differ from line to line.
        EXPECT_EQ(line->level(), line->startLevel());
        EXPECT_EQ(line->currStars().x, 0);
        EXPECT_EQ(line->currStars().y, 0);
        EXPECT_EQ(line->productionTimeMultiplier(), 1.0f);
        EXPECT_EQ(line->resourcePriceMultiplier(), 1.0f);
        // The seeded multiplier is negative and the seeded upgrade price is unreadable, so an
        // amount of zero or less here would mean that one of them had been used.
        EXPECT_GT(line->producedResource().price(), game::ScalableCurrency::zero);
        EXPECT_GT(line->upgradePrice(), game::ScalableCurrency::zero);
    }
    EXPECT_EQ(factories->maxLevelFactoriesCount(), 0);
    // The two bounds together also rule out the seeded values: NaN fails both comparisons and
    // infinity fails the upper one.
    EXPECT_GE(factories->currentUpdateProgress(), 0.0f);
    EXPECT_LE(factories->currentUpdateProgress(), 1.0f);
    // The seeded balances were -1000 coins and -5 gems; the restaurant opens with 10 coins and no
    // gems instead.
    EXPECT_EQ(game::CurrencyController::GetCurrentBalance(game::ECurrencyType::coins), game::ScalableCurrency(10.0f));
    EXPECT_EQ(game::CurrencyController::GetCurrentBalance(game::ECurrencyType::gems), game::ScalableCurrency::zero);

    // The autoplayer joins only after the defaults are checked, since its purchases change the
    // levels, counts and balances compared above.
    auto& player = eng.CreateObject("Autoplayer").AddComponent<game::Autoplayer>();
    eng.RunFor(240.0, 0.02f);
    EXPECT_GT(player.customersServed(), 10);
    EXPECT_GT(player.coinsEarned(), game::ScalableCurrency(50.0f));
    // The store must now hold the count in play and no longer the seeded 1000000. The fallback of
    // -1 makes a missing key fail too.
    EXPECT_EQ(workers->chefCount(), eng.store().GetInt("chef_count", -1));

    // Every warning is one readable line.
    const std::string& text = log.Text();
    // Walks the log line by line. For "ab\ncd" the spans are 0 to 2 and 3 to 5, then start becomes
    // 6 and the loop ends; the min() turns npos into the text's size, so a last line without a
    // newline is measured as well.
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = std::min(text.find('\n', start), text.size());
        // The message is cut to 300 characters, so that a failure does not print a megabyte
        // itself.
        EXPECT_LE(end - start, 250u) << text.substr(start, 300);
    }
    eng.Quit();
}

}  // namespace
