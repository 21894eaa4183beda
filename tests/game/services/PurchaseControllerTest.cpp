/*
 * Sells packs through a sandbox store and checks what the PurchaseController credits, in what
 * order, and what the save holds at each point. A purchase is started by index, waits in the
 * sandbox until it is confirmed, is recorded in the key-value store as pending, and is then handed
 * to the controller, which credits the rewards and completes it. Completion removes the pending
 * record, so a purchase cut short is still there at the next start. The sandbox and the game share
 * one store, and the events are static, so a Recorder can listen before or after the shop opens.
 */
#include "game/services/PurchaseController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/services/SandboxPurchaseService.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "engine/store/StoreBackups.h"
#include "game/economy/CurrencyController.h"
#include "tests/engine/store/TempFolder.h"

namespace game {
namespace {

using engine::PurchaseFailureReason;
using engine::SandboxPurchaseService;
using ::testing::ElementsAre;

// What the store offers, apart from what the shop lists: a pack must be in both to be bought.
const std::vector<SandboxPurchaseService::Listing> kListing = {{"pack.both", 4.99, "EUR"},
                                                               {"pack.coins", 2.0, "EUR"},
                                                               {"pack.gems", 1.0, "EUR"},
                                                               {"pack.starter", 3.0, "EUR"},
                                                               {"pack.other", 5.0, "EUR"}};

Reward Coins(float amount) { return {ERewardType::coins, amount}; }
// The reward type is diamonds, but it is paid into the gems currency, hence "put gems" in the
// recorded calls.
Reward Gems(float amount) { return {ERewardType::diamonds, amount}; }

// Key of a confirmed and uncompleted purchase; the value under it is the product id.
std::string Pending(int transaction) {
    return std::string(SandboxPurchaseService::kPendingPrefix) + std::to_string(transaction);
}

// A game with a currency controller and the shop, on a save of its own (in memory, or a file
// for the tests that restart it), selling through the sandbox store.
struct Shop {
    explicit Shop(const std::optional<std::filesystem::path>& file = std::nullopt) : eng(Services(file)) {
        // Made in the body, not in the initializer list: it needs the engine's store, and eng is
        // constructed after sandbox.
        sandbox = std::make_unique<SandboxPurchaseService>(eng.store(), kListing);
        eng.CreateObject("Currency").AddComponent<CurrencyController>();
        // Coins open at 10 and gems at nothing, so a credit of 1000 coins shows as 1010, written
        // 1.01a, and one of 300 as 310.
        CurrencyController::ApplyLevelSettings({ECurrencyType::coins, ECurrencyType::gems},
                                               {{ECurrencyType::coins, 10.0f}});
        controller = &eng.CreateObject("Shop").AddComponent<PurchaseController>();
        // The position in each list is the index the purchase calls take: pack.coins is consumable
        // 1, pack.other is non-consumable 1.
        controller->consumable = {
            {"pack.both", {Coins(1000), Gems(5)}}, {"pack.coins", {Coins(300)}}, {"pack.gems", {Gems(12)}}};
        controller->nonConsumable = {{"pack.starter", {Coins(50), Gems(2)}}, {"pack.other", {Gems(7)}}};
    }
    // Runs before the members are destroyed, so the components still have both the engine and the
    // sandbox while they shut down.
    ~Shop() { eng.Quit(); }

    static engine::EngineServices Services(const std::optional<std::filesystem::path>& file) {
        engine::EngineServices services;
        if (file) services.store = std::make_unique<engine::SqliteKeyValueStore>(*file);
        return services;
    }
    // The store comes up: the controller finds it on its next frame.
    void Open() {
        // The engine gets a plain pointer; the sandbox stays owned by the Shop.
        eng.setPurchases(sandbox.get());
        eng.Tick(0.02f);
        eng.Tick(0.02f);
    }
    // Purchasing leaves the pack waiting for an answer. The credit happens inside ConfirmPurchase,
    // so balances can be read right after it without another frame.
    void BuyConsumable(int index) {
        controller->PurchaseConsumable(index);
        sandbox->ConfirmPurchase();
    }
    static std::string Balance(ECurrencyType type) { return CurrencyController::GetCurrentBalance(type).ToString(); }

    // Destroyed after the engine, whose components let go of it as they go.
    std::unique_ptr<SandboxPurchaseService> sandbox;
    engine::Engine eng;
    PurchaseController* controller = nullptr;
};

// What the shop's events and the balances said, in order.
struct Recorder {
    // The handlers capture this, so a Recorder must stay where it was built. Being declared last,
    // subs is destroyed before calls, the list the handlers write to.
    Recorder() {
        using engine::Delegate;
        subs.push_back(
            PurchaseController::OnSuccessfullPurchaseConsumable.Connect(Delegate<const engine::Purchase&>::FromCallable(
                [this](const engine::Purchase& p) { calls.push_back("bought consumable " + p.productId); })));
        subs.push_back(PurchaseController::OnSuccessfullPurchaseNonConsumable.Connect(
            Delegate<const engine::Purchase&>::FromCallable(
                [this](const engine::Purchase& p) { calls.push_back("bought non-consumable " + p.productId); })));
        subs.push_back(
            PurchaseController::OnPurchaseConsumableShopProduct.Connect(Delegate<const ShopProductPack&>::FromCallable(
                [this](const ShopProductPack& p) { calls.push_back("credited consumable " + p.id); })));
        subs.push_back(PurchaseController::OnPurchaseNonConsumableShopProduct.Connect(
            Delegate<const ShopProductPack&>::FromCallable(
                [this](const ShopProductPack& p) { calls.push_back("credited non-consumable " + p.id); })));
        subs.push_back(PurchaseController::PurchaseFailed.Connect(
            Delegate<const engine::Product*, PurchaseFailureReason>::FromCallable(
                [this](const engine::Product* p, PurchaseFailureReason reason) {
                    // A purchase refused before a product was found comes with a null product,
                    // recorded as "none".
                    calls.push_back("failed " + (p ? p->definition.id : std::string("none")) + " " +
                                    std::string(engine::EnumName(reason)));
                })));
        subs.push_back(CurrencyController::OnCurrencyPut.Connect(
            Delegate<ECurrencyType, ScalableCurrency>::FromCallable([this](ECurrencyType t, ScalableCurrency b) {
                // The event carries the balance after the credit, not the amount added.
                calls.push_back("put " + std::string(ToString(t)) + " " + b.ToString());
            })));
    }
    std::vector<std::string> calls;
    std::vector<engine::Subscription> subs;
};

TEST(PurchaseControllerTest, AConsumablePackCreditsEveryRewardCoinsFirstBetweenTheTwoEvents) {
    Shop shop;
    shop.Open();
    Recorder recorder;
    shop.BuyConsumable(0);
    EXPECT_THAT(recorder.calls, ElementsAre("bought consumable pack.both", "put coins 1.01a", "put gems 5",
                                            "credited consumable pack.both"));
    EXPECT_TRUE(shop.sandbox->PendingPurchases().empty());
    // The new balance has reached the store as well, in the same short notation.
    EXPECT_EQ(shop.eng.store().GetString("currencies_coins"), "1.01a");
}

TEST(PurchaseControllerTest, ANonConsumablePackIsCreditedFromItsOwnListWhateverTheConsumableAtItsIndex) {
    Shop shop;
    shop.Open();
    Recorder recorder;
    // Index 1 among the consumables is pack.coins. Looking in the wrong list would put 300 coins,
    // while the right one puts 7 gems and leaves coins at 10.
    shop.controller->PurchaseNonConsumable(1);
    shop.sandbox->ConfirmPurchase();
    EXPECT_THAT(recorder.calls,
                ElementsAre("bought non-consumable pack.other", "put gems 7", "credited non-consumable pack.other"));
    EXPECT_EQ(Shop::Balance(ECurrencyType::coins), "10");
}

TEST(PurchaseControllerTest, PricesShowTheWholePartAndTheCurrencyOnceTheStoreRuns) {
    Shop shop;
    EXPECT_EQ(PurchaseController::GetCost("pack.both"), std::nullopt);
    shop.Open();
    // The price is cut, not rounded: 4.99 gives 4.
    EXPECT_EQ(PurchaseController::GetCost("pack.both"), "4 EUR");
    EXPECT_EQ(PurchaseController::GetCost("pack.coins"), "2 EUR");
    EXPECT_EQ(PurchaseController::GetCost("pack.unknown"), std::nullopt);

    // Each pack is looked up in the list the flag names, so pack.both gives its 1000 coins as a
    // consumable and 0 as a non-consumable.
    EXPECT_EQ(shop.controller->CheckProductAmount("pack.both", true), 1000.0f);
    EXPECT_EQ(shop.controller->CheckProductAmount("pack.starter", false), 50.0f);
    EXPECT_EQ(shop.controller->CheckProductAmount("pack.both", false), 0.0f);
    EXPECT_EQ(shop.controller->CheckProductAmount("pack.unknown", true), 0.0f);
}

TEST(PurchaseControllerTest, PurchasesTheShopCannotStartAreReportedAndStartNothing) {
    Shop shop;
    Recorder recorder;
    shop.controller->PurchaseConsumable(0);  // the store has not started: nothing happens
    EXPECT_TRUE(recorder.calls.empty());
    shop.Open();
    // The list has indexes 0 to 2, so one call is past its end and one before its start.
    shop.controller->PurchaseConsumable(7);
    shop.controller->PurchaseConsumable(-1);
    // This one has a valid index, 3, but its id is not in the sandbox's listing. It is reported
    // like the bad indexes, with no product.
    shop.controller->consumable.push_back({"pack.unlisted", {Coins(1)}});
    shop.controller->PurchaseConsumable(3);
    EXPECT_THAT(recorder.calls, ElementsAre("failed none ProductUnavailable", "failed none ProductUnavailable",
                                            "failed none ProductUnavailable"));
    EXPECT_EQ(shop.sandbox->awaitingConfirmation(), nullptr);
}

// A purchase confirmed for another pack than the one started last, here one a run before
// left confirmed and uncredited, is credited by its own id and then completed.
TEST(PurchaseControllerTest, APurchaseLeftPendingByAnEarlierRunIsCreditedByItsIdAtTheNextStart) {
    Shop shop;
    // Written before the store opens, in the form a confirmed purchase leaves behind, so that
    // opening delivers it.
    shop.eng.store().SetString(Pending(4), "pack.gems");
    // Points at pack.both on purpose: crediting by the last index would pay 1010 coins and 5 gems
    // where the id pays 12 gems.
    shop.controller->currentProductIndex = 0;
    Recorder recorder;
    shop.Open();
    EXPECT_THAT(recorder.calls,
                ElementsAre("bought consumable pack.gems", "put gems 12", "credited consumable pack.gems"));
    EXPECT_FALSE(shop.eng.store().HasKey(Pending(4)));
}

TEST(PurchaseControllerTest, ANonConsumablePackIsCreditedOnceEver) {
    Shop shop;
    shop.Open();
    shop.controller->PurchaseNonConsumable(0);
    shop.sandbox->ConfirmPurchase();
    // The shop keeps its own record of sold packs, apart from the store's ownership key.
    EXPECT_EQ(shop.eng.store().GetString(PurchaseController::_boughtNonConsumablesPrefName), "pack.starter");
    EXPECT_TRUE(shop.controller->WasBought("pack.starter"));

    Recorder recorder;
    // Refused before the store is asked, even by a store that forgot it sold the pack.
    shop.eng.store().DeleteKey(std::string(SandboxPurchaseService::kOwnedPrefix) + "pack.starter");
    // With the ownership key gone, the shop's own record is all that can refuse. The refusal names
    // the product, unlike one where no product was found.
    shop.controller->PurchaseNonConsumable(0);
    EXPECT_EQ(shop.sandbox->awaitingConfirmation(), nullptr);
    // A confirmation that comes again is completed without a second credit.
    EXPECT_EQ(shop.controller->ProcessPurchase({"pack.starter", "9"}), engine::PurchaseProcessingResult::Complete);
    EXPECT_THAT(recorder.calls, ElementsAre("failed pack.starter DuplicateTransaction"));
    EXPECT_EQ(Shop::Balance(ECurrencyType::gems), "2");
}

TEST(PurchaseControllerTest, APurchaseOfAPackTheShopDoesNotSellStaysWithTheStoreUncredited) {
    Shop shop;
    shop.Open();
    Recorder recorder;
    // Completing it would make the store forget a purchase that was paid for and never credited,
    // so it is left pending and raises no event.
    EXPECT_EQ(shop.controller->ProcessPurchase({"pack.retired", "3"}), engine::PurchaseProcessingResult::Pending);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST(PurchaseControllerTest, TheSaveIsBackedUpBeforeAPurchaseIsCredited) {
    engine::test::TempFolder folder;
    const auto file = folder.Path() / "save.db";
    // Backups copy a file, so this shop runs on SQLite and not in memory.
    Shop shop(file);
    engine::StoreBackups backups(file, shop.eng.clock());
    shop.eng.setBackups(&backups);
    shop.Open();
    shop.BuyConsumable(1);
    const std::vector<engine::StoreBackups::Backup> made = backups.List();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0].file.filename().string().ends_with("-purchase.db")) << made[0].file;
    // It holds the purchase paid and uncredited.
    engine::SqliteKeyValueStore backup(made[0].file);
    // The copy is taken between two writes: after the sandbox recorded the purchase and before the
    // controller paid it out. Restoring it would lose neither the money nor the pack.
    EXPECT_EQ(backup.GetString(Pending(1)), "pack.coins");
    // The opening 10 coins are not written under this key, so its absence shows that no credit was
    // saved.
    EXPECT_FALSE(backup.HasKey("currencies_coins"));
    EXPECT_EQ(shop.eng.store().GetString("currencies_coins"), "310");
}

// Killed after the credit and before the completion: the credit is not in the save, the
// purchase is, and the next start credits it once.
TEST(PurchaseControllerDeathTest, APurchaseInterruptedByAKillIsCreditedOnceAtTheNextStart) {
    // In this style the child is a plain fork and shares the folder variable. The threadsafe style
    // would run the test again from the top in the child, with a folder of its own, and the parent
    // would find nothing here.
    GTEST_FLAG_SET(death_test_style, "fast");  // the child writes to this test's folder
    engine::test::TempFolder folder;
    const auto file = folder.Path() / "save.db";
    // The block runs in the child. SIGKILL cannot be caught, so neither Quit nor a destructor gets
    // to write anything after it; the parent goes on with the file as it was left.
    EXPECT_EXIT(
        {
            Shop shop(file);
            shop.Open();
            auto kill = PurchaseController::OnPurchaseConsumableShopProduct.Connect(
                engine::Delegate<const ShopProductPack&>::FromCallable([](const ShopProductPack&) { raise(SIGKILL); }));
            shop.BuyConsumable(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    {
        // The child had already credited 1010 coins in memory when it died, yet the file has just
        // the purchase. The scope closes this connection before a shop opens the file.
        engine::SqliteKeyValueStore save(file);
        EXPECT_FALSE(save.HasKey("currencies_coins"));
        EXPECT_EQ(save.GetString(Pending(1)), "pack.both");
    }
    // The first start credits the purchase and the second must not: paying twice would give 2010
    // coins and 10 gems. The second also shows that saved balances win over the opening 10 coins.
    for (int start = 0; start < 2; ++start) {
        Shop shop(file);
        shop.Open();
        EXPECT_EQ(Shop::Balance(ECurrencyType::coins), "1.01a");
        EXPECT_EQ(Shop::Balance(ECurrencyType::gems), "5");
        EXPECT_TRUE(shop.sandbox->PendingPurchases().empty());
    }
}

}  // namespace
}  // namespace game
