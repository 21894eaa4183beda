// The autoplayer's coin figures: what the run started from, earned and spent add up to the
// balance, in Level 0 and after moving out to the next restaurant.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/config/LevelSettingsProvider.h"
#include "game/economy/CurrencyController.h"
#include "tests/game/app/AutoplayerFixture.h"

namespace {

double Value(const game::ScalableCurrency& amount) {
    return static_cast<double>(amount.numeric()) * std::pow(1000.0, static_cast<double>(amount.order()));
}

// coins at start + earned - spent = coins, within float rounding of the sums.
void ExpectBalanced(const game::Autoplayer& player, const std::string& when) {
    const double start = Value(player.coinsAtStart());
    const double earned = Value(player.coinsEarned());
    const double spent = Value(player.coinsSpent());
    const double coins = Value(game::CurrencyController::GetCurrentBalance(game::ECurrencyType::coins));
    EXPECT_NEAR(start + earned - spent, coins, 1e-4 * (earned + start) + 1.0)
        << when << ": start " << start << ", earned " << earned << ", spent " << spent << ", coins " << coins;
    EXPECT_GT(earned, 0.0) << when;
    EXPECT_GT(spent, 0.0) << when;
}

using AutoplayerTest = game::AutoplayerFixture;

TEST_F(AutoplayerTest, CoinsAtStartPlusEarnedMinusSpentIsTheBalanceAcrossMovingOut) {
    const game::Autoplayer& player = StartInLevel0();
    const game::ScalableCurrency levelStart = game::CurrencyController::GetCurrentBalance(game::ECurrencyType::coins);

    eng.RunFor(240.0, 0.02f);
    ASSERT_EQ(eng.activeScene().name(), "Level 0");
    EXPECT_EQ(player.coinsAtStart(), levelStart);
    ExpectBalanced(player, "Level 0");
    for (const char* name : {"coins at start", "coins earned", "coins spent", "coins"})
        EXPECT_NE(SummaryValue(name), "(missing)") << name;
    EXPECT_EQ(SummaryValue("coins spent"), player.coinsSpent().ToString());

    // Every line at its maximum, the autoplayer moves out; the next restaurant counts afresh.
    for (int minute = 0; minute < 30 && eng.activeScene().name() != "Level 1"; ++minute) eng.RunFor(60.0, 0.02f);
    ASSERT_EQ(eng.activeScene().name(), "Level 1");
    eng.RunFor(120.0, 0.02f);
    ExpectBalanced(player, "Level 1");
    // Counted from Level 1's own start coins, not from what Level 0 left.
    const game::DLevelSettings* settings = game::LevelSettingsProvider::currentSettings();
    ASSERT_NE(settings, nullptr);
    float startCoins = -1.0f;
    for (const game::SCurrency& start : settings->currenciesStartValues())
        if (start.type == game::ECurrencyType::coins) startCoins = start.amount;
    EXPECT_EQ(player.coinsAtStart(), game::ScalableCurrency(startCoins)) << "Level 0's coins are counted in Level 1";
    eng.Quit();
}

}  // namespace
