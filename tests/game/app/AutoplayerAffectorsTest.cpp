// The autoplayer and the one-shot upgrades: it buys the cheapest one the coins cover once no line
// can be opened or upgraded, and the summary says how many of the restaurant's it has bought.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/app/Autoplayer.h"
#include "game/upgrades/AffectorsHandler.h"

namespace {

std::string SummaryValue(const game::Autoplayer& player, const std::string& name) {
    game::SummaryLines lines;
    player.AddSummary(lines);
    for (const auto& [n, value] : lines)
        if (n == name) return value;
    return "(missing)";
}

TEST(AutoplayerAffectorsTest, BuysTheCheapestUpgradesFirstAndCountsThem) {
    engine::EngineServices services;
    services.clock = std::make_unique<engine::VirtualClock>();
    engine::Engine eng(std::move(services));
    eng.LoadScene("Level 0");
    auto& player = eng.CreateObject("Autoplayer").AddComponent<game::Autoplayer>();
    eng.Tick(0.02f);  // the restaurant starts: the handler prepares its cards
    const auto* handler = eng.FindObjectOfType<game::AffectorsHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(SummaryValue(player, "affectors bought"), "0/7");

    // Three minutes: some of them bought, not all.
    eng.RunFor(180.0, 0.02f);
    ASSERT_EQ(eng.activeScene().name(), "Level 0");
    const int bought = handler->boughtCount();
    EXPECT_GT(bought, 0);
    EXPECT_LT(bought, 7);
    EXPECT_EQ(SummaryValue(player, "affectors bought"), std::to_string(bought) + "/7");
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
