// The autoplayer and the one-shot upgrades: it buys the cheapest one the coins cover once no line
// can be opened or upgraded, and the summary says how many of the restaurant's it has bought.
#include <gtest/gtest.h>

#include <string>

#include "game/upgrades/AffectorsHandler.h"
#include "tests/game/app/AutoplayerFixture.h"

namespace game {
namespace {

using AutoplayerAffectorsTest = AutoplayerFixture;

TEST_F(AutoplayerAffectorsTest, BuysTheCheapestUpgradesFirstAndCountsThem) {
    StartInLevel0();
    eng.Tick(0.02f);  // the restaurant starts: the handler prepares its cards
    const auto* handler = eng.FindObjectOfType<game::AffectorsHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(SummaryValue("affectors bought"), "0/7");

    // Three minutes: some of them bought, not all.
    eng.RunFor(180.0, 0.02f);
    ASSERT_EQ(eng.activeScene().name(), "Level 0");
    const int bought = handler->boughtCount();
    EXPECT_GT(bought, 0);
    EXPECT_LT(bought, 7);
    EXPECT_EQ(SummaryValue("affectors bought"), std::to_string(bought) + "/7");
    // Cheapest first: no upgrade left on offer is cheaper than one bought.
    const auto& table = *game::AffectorsHandler::affectors();
    const auto& ids = handler->levelAffectors();
    const auto& flags = handler->affectorIndexesInfo();
    for (std::size_t i = 0; i < ids.size(); ++i)
        for (std::size_t j = 0; j < ids.size(); ++j)
            if (flags[i] == 1 && flags[j] == 0) {
                EXPECT_TRUE(table.at(ids[i]).price <= table.at(ids[j]).price) << ids[i] << " before " << ids[j];
            }
    eng.Quit();
}

}  // namespace
}  // namespace game
