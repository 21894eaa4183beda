// The restaurants' boosters window: its own buttons open and close it, and its cards show the
// boosters of the table in order.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/PersistentBoosterCard.h"
#include "game/upgrades/PersistentBoostersHandler.h"

namespace game {
namespace {

TEST(BoostersWindowTest, ItsButtonsOpenAndCloseItAndItHasACardPerBooster) {
    for (const char* level : {"Level 0", "Level 1"}) {
        SCOPED_TRACE(level);
        engine::Engine eng;
        eng.LoadScene(level);
        eng.Tick(0.02f);
        engine::GameObject* window = eng.activeScene().Find("Interface/Boosters Window");
        engine::GameObject* open = eng.activeScene().Find("Interface/Top Bar/Boosters Button");
        ASSERT_NE(window, nullptr);
        ASSERT_NE(open, nullptr);
        engine::GameObject* close = window->Find("Close");
        ASSERT_NE(close, nullptr);
        EXPECT_FALSE(window->activeSelf()) << "the window starts closed";

        open->GetComponent<engine::Button>()->Click();
        EXPECT_TRUE(window->activeInHierarchy());
        const auto& table = PersistentBoostersHandler::boosters();
        ASSERT_FALSE(table.empty());
        std::size_t shown = 0;
        for (const engine::GameObject* card = nullptr; shown < table.size(); ++shown) {
            card = window->Find("Cards/Card " + std::to_string(shown + 1));
            ASSERT_NE(card, nullptr) << shown;
            EXPECT_TRUE(card->activeInHierarchy());
            EXPECT_EQ(card->GetComponent<PersistentBoosterCard>()->id(), table[shown]->id);
        }

        close->GetComponent<engine::Button>()->Click();
        EXPECT_FALSE(window->activeSelf());
        eng.Quit();
    }
}

// The handler outlives the restaurant; the cards of a window that was never opened were never
// awoken, and must still leave the handler when their restaurant goes.
TEST(BoostersWindowTest, TheNextRestaurantsCardsReplaceCardsThatWereNeverShown) {
    engine::Engine eng;
    eng.LoadScene("Level 0");
    eng.Tick(0.02f);
    eng.LoadScene("Level 1");
    eng.Tick(0.02f);
    PersistentBoostersHandler* live = nullptr;
    for (PersistentBoostersHandler* handler : eng.FindObjectsOfType<PersistentBoostersHandler>(true))
        if (!handler->uiProviders().empty()) live = handler;
    ASSERT_NE(live, nullptr);
    ASSERT_EQ(live->uiProviders().size(), PersistentBoostersHandler::boosters().size());
    engine::GameObject* window = eng.activeScene().Find("Interface/Boosters Window");
    ASSERT_NE(window, nullptr);
    for (const PersistentBoosterUIProvider* card : live->uiProviders())
        EXPECT_EQ(card->gameObject().parent()->parent(), window) << "a card of the restaurant that went";
    eng.Quit();
}

}  // namespace
}  // namespace game
