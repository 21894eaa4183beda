// The autoplayer buys booster levels with the gems the stars pay, through the boosters window's
// cards; the levels go with the player to the next restaurant, whose window shows them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/app/Autoplayer.h"
#include "game/app/MovingOutWindow.h"
#include "game/ui/PersistentBoosterCard.h"
#include "game/upgrades/PersistentBoostersHandler.h"

namespace game {
namespace {

// Joins each booster as id=level in the order boosters() gives them, with a single space between:
// boosters a and b at levels 2 and 0 give "a=2 b=0". The test compares this text with the string
// saved in the store, so the two formats have to stay the same.
std::string Levels() {
    std::string text;
    for (const auto& booster : PersistentBoostersHandler::boosters())
        text += (text.empty() ? "" : " ") + booster->id + "=" + std::to_string(booster->currLevel());
    return text;
}

// Gives the value of the first line with that name. "(missing)" is returned rather than an empty
// string, so a renamed summary line shows up plainly in the failed comparison.
std::string SummaryValue(const Autoplayer& player, const std::string& name) {
    SummaryLines lines;
    player.AddSummary(lines);
    for (const auto& [n, value] : lines)
        if (n == name) return value;
    return "(missing)";
}

TEST(AutoplayerBoostersTest, BoostersBoughtInTheFirstRestaurantStayWithThePlayerInTheNext) {
    engine::EngineServices services;
    services.clock = std::make_unique<engine::VirtualClock>();
    engine::Engine eng(std::move(services));
    eng.LoadScene("Level 0");
    engine::GameObject& object = eng.CreateObject("Autoplayer");
    auto& player = object.AddComponent<Autoplayer>();
    // Without this the autoplayer would go away with Level 0, and nobody would play or count the
    // gems in Level 1.
    eng.DontDestroyOnLoad(object);
    std::string atMovingOut;
    std::string atNextRestaurant;
    std::string savedAtNextRestaurant;
    auto expanse = MovingOutWindow::OnExpanse.Connect([&] { atMovingOut = Levels(); });
    auto loaded = eng.sceneLoaded.Connect([&](const std::string& scene) {
        // sceneLoaded reports other scenes too; only the arrival in Level 1 may fill the two
        // strings.
        if (scene != "Level 1") return;
        atNextRestaurant = Levels();
        savedAtNextRestaurant = eng.store().GetString(PersistentBoostersHandler::_persistentBostersInfo);
    });

    // The scene is looked at once per simulated minute, so Level 1 may already have been played
    // for most of a minute when the loop ends. That is why the levels are captured in the two
    // callbacks and not read here.
    for (int minute = 0; minute < 30 && eng.activeScene().name() != "Level 1"; ++minute) eng.RunFor(60.0, 0.02f);
    ASSERT_EQ(eng.activeScene().name(), "Level 1");
    // The first restaurant's stars bought something before it was left.
    std::string none;
    // Builds the text Levels() gives when nothing has been bought, in the same order and with the
    // same separators.
    for (const auto& booster : PersistentBoostersHandler::boosters())
        none += (none.empty() ? "" : " ") + booster->id + "=0";
    ASSERT_NE(atMovingOut, none);
    EXPECT_EQ(atNextRestaurant, atMovingOut);
    EXPECT_EQ(savedAtNextRestaurant, atMovingOut);

    eng.RunFor(600.0, 0.02f);
    // The next restaurant's window has a card per booster, showing the levels carried over.
    std::vector<PersistentBoosterCard*> cards = eng.FindObjectsOfType<PersistentBoosterCard>(true);
    ASSERT_EQ(cards.size(), PersistentBoostersHandler::boosters().size());
    for (const auto& booster : PersistentBoostersHandler::boosters()) {
        SCOPED_TRACE(booster->id);
        const auto card = std::find_if(cards.begin(), cards.end(), [&](auto* c) { return c->id() == booster->id; });
        ASSERT_NE(card, cards.end());
        // A booster that was never bought has no level to show, so its card only has to exist.
        if (booster->currLevel() == 0) continue;
        EXPECT_FALSE((*card)->locked());
        const engine::Text* level = (*card)->gameObject().Find("Level")->GetComponent<engine::Text>();
        EXPECT_NE(level->text().find(std::to_string(booster->currLevel())), std::string::npos) << level->text();
    }

    // What was spent is what the levels reached cost.
    double cost = 0.0;
    // Entry l holds the price of going from level l to l + 1, so a booster at level 3 adds entries
    // 0, 1 and 2. numeric() leaves out the order of the amount, so the sum relies on prices of
    // order zero.
    for (const auto& booster : PersistentBoostersHandler::boosters())
        for (int l = 0; l < booster->currLevel(); ++l) cost += booster->levelsInfo[l].price.numeric();
    // The sum goes through ScalableCurrency so that both sides are rounded and written by the same
    // ToString.
    EXPECT_EQ(SummaryValue(player, "gems spent"), ScalableCurrency(static_cast<float>(cost)).ToString());
    EXPECT_EQ(SummaryValue(player, "boosters"), Levels());
    eng.Quit();
}

}  // namespace
}  // namespace game
