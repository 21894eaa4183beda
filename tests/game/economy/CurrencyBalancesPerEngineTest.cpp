#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/common/ECurrencyType.h"
#include "game/common/ScalableCurrency.h"
#include "game/economy/CurrencyController.h"

namespace game {
namespace {

constexpr ECurrencyType coins = ECurrencyType::coins;

// Two engines in one process (tests, tools) must not see each other's balances, save files or
// listeners: the currency statics live in each engine's session.
TEST(CurrencyBalancesPerEngineTest, EachEngineKeepsItsOwnBalancesStoreAndListeners) {
    engine::Engine first;
    CurrencyController::UseStore(&first.store());
    int heardInFirst = 0;
    auto heard =
        CurrencyController::OnCurrencyPut.Connect([&heardInFirst](ECurrencyType, ScalableCurrency) { ++heardInFirst; });
    CurrencyController::PutCurrency(coins, ScalableCurrency(5.0f));

    engine::Engine second;
    EXPECT_EQ(CurrencyController::GetCurrentBalance(coins), ScalableCurrency::zero);
    CurrencyController::UseStore(&second.store());
    CurrencyController::PutCurrency(coins, ScalableCurrency(2.0f));
    EXPECT_EQ(heardInFirst, 1);
    EXPECT_EQ(second.store().GetString(CurrencyController::PrefName(coins), ""), ScalableCurrency(2.0f).ToString());

    first.Tick(0.02f);  // driving the first engine makes its statics the live ones again
    EXPECT_EQ(CurrencyController::GetCurrentBalance(coins), ScalableCurrency(5.0f));
    EXPECT_EQ(first.store().GetString(CurrencyController::PrefName(coins), ""), ScalableCurrency(5.0f).ToString());
}

}  // namespace
}  // namespace game
