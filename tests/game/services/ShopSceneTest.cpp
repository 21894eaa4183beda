// The shop of the shipped first restaurant, bought from as a player would: a card's button, the
// sandbox store's question, the answer; and a purchase a killed run left confirmed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/Engine.h"
#include "engine/services/SandboxPurchaseService.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/economy/CurrencyController.h"
#include "game/services/PurchaseController.h"
#include "game/services/PurchaseDialog.h"
#include "game/services/ShopPackCard.h"
#include "tests/engine/store/TempFolder.h"

namespace game {
namespace {

struct Game {
    explicit Game(const std::filesystem::path& save) {
        engine::EngineServices services;
        services.store = std::make_unique<engine::SqliteKeyValueStore>(save);
        services.clock = std::make_unique<engine::VirtualClock>();
        eng = std::make_unique<engine::Engine>(std::move(services));
        store = PurchaseController::StartSandboxStore(*eng);
        eng->setPurchases(store.get());
        eng->LoadScene("Level 0");
        eng->RunFor(0.1, 0.02f);
    }
    ~Game() {
        eng->Quit();
        eng.reset();
    }
    ShopPackCard* Card(const std::string& packId) const {
        for (ShopPackCard* card : eng->FindObjectsOfType<ShopPackCard>(true))
            if (card->pack() && card->pack()->id == packId) return card;
        return nullptr;
    }
    static std::string Balance(ECurrencyType type) { return CurrencyController::GetCurrentBalance(type).ToString(); }

    std::unique_ptr<engine::PurchaseService> store;  // goes after the engine's components
    std::unique_ptr<engine::Engine> eng;
};

TEST(ShopSceneTest, APackBoughtThroughTheDialogIsCreditedAndOneLeftConfirmedIsCreditedAtTheNextStart) {
    engine::test::TempFolder folder;
    const auto save = folder.Path() / "save.db";
    std::string coins;
    {
        Game game(save);
        ASSERT_NE(game.store, nullptr);
        auto* dialog = game.eng->FindObjectOfType<PurchaseDialog>();
        ShopPackCard* starter = game.Card("bistro.starter");
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(starter, nullptr);
        coins = Game::Balance(ECurrencyType::coins);
        starter->Buy();
        ASSERT_TRUE(dialog->shown());
        dialog->Confirm();
        EXPECT_FALSE(dialog->shown());
        EXPECT_EQ(Game::Balance(ECurrencyType::coins),
                  (ScalableCurrency::Parse(coins) + ScalableCurrency(1000.0f)).ToString());
        EXPECT_EQ(Game::Balance(ECurrencyType::gems), "5");
        // Bought once: the card says so and sells it no more.
        game.eng->Tick(0.02f);
        starter->Refresh();
        EXPECT_TRUE(game.eng->FindObjectOfType<PurchaseController>()->WasBought("bistro.starter"));

        // A cancelled question credits nothing.
        game.Card("bistro.gems.handful")->Buy();
        dialog->Cancel();
        EXPECT_EQ(Game::Balance(ECurrencyType::gems), "5");
    }
    // A run killed after the store confirmed a purchase leaves it in the save, uncredited.
    {
        engine::SqliteKeyValueStore kv(save);
        kv.SetString(std::string(engine::SandboxPurchaseService::kPendingPrefix) + "7", "bistro.gems.chest");
    }
    Game game(save);
    EXPECT_EQ(Game::Balance(ECurrencyType::gems), "35");
    EXPECT_FALSE(game.eng->store().HasKey(std::string(engine::SandboxPurchaseService::kPendingPrefix) + "7"));
}

}  // namespace
}  // namespace game
