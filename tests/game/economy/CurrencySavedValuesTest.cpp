// Saved balances the game cannot write (negative, no amount, a megabyte of text) count as
// missing: coins take the level's start value, gems start from zero, on one short log line each,
// and the next save writes a sound balance back.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "game/economy/CurrencyController.h"

namespace {

using game::CurrencyController;
using game::ECurrencyType;
using game::ScalableCurrency;

class CurrencySavedValuesTest : public ::testing::Test {
protected:
    void SetUp() override { CurrencyController::UseStore(&store); }
    void TearDown() override { CurrencyController::UseStore(nullptr); }
    engine::MemoryKeyValueStore store;
};

TEST_F(CurrencySavedValuesTest, NegativeOrUnreadableBalancesLoadAsTheStartValues) {
    const std::string cases[] = {"-5",
                                 "-0.5a",
                                 "-1",
                                 "nan",
                                 "inf",
                                 "-",
                                 std::string(1 << 20, '9'),
                                 "-" + std::string(1 << 20, 'a'),
                                 "5" + std::string(1 << 20, ' ')};
    for (const std::string& saved : cases) {
        SCOPED_TRACE(saved.substr(0, 10));
        store.DeleteAll();
        store.SetString("currencies_coins", saved);
        store.SetString("currencies_gems", saved);
        engine::LogCapture log;
        CurrencyController::ApplyLevelSettings({ECurrencyType::coins}, {{ECurrencyType::coins, 10.0f}});
        EXPECT_EQ(CurrencyController::GetCurrentBalance(ECurrencyType::coins), ScalableCurrency(10.0f));
        EXPECT_EQ(CurrencyController::GetCurrentBalance(ECurrencyType::gems), ScalableCurrency::zero);
        EXPECT_TRUE(log.Contains("currencies_coins")) << log.Text().substr(0, 300);
        EXPECT_TRUE(log.Contains("currencies_gems")) << log.Text().substr(0, 300);
        EXPECT_LT(log.Text().size(), 500u) << log.Text().substr(0, 300);

        // A customer pays a positive price, and the repaired balances are what is saved.
        CurrencyController::PutCurrency(ECurrencyType::coins, ScalableCurrency(4.0f));
        EXPECT_EQ(store.GetString("currencies_coins"), "14");
        EXPECT_EQ(store.GetString("currencies_gems"), "0");
    }
}

}  // namespace
