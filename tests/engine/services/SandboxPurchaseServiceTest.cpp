/*
 * Checks the sandbox purchase service from the first question to the finished delivery. A purchase
 * waits for a yes or no; once confirmed it is saved as pending, handed to the listener, and kept
 * until the listener answers Complete or CompletePurchase is called. The service and the crediting
 * listener write to the same key-value store, so a test can break a delivery halfway and build a
 * new service on that store to see what survived. Initialize has to come first: it brings the
 * catalogue and the listener, and delivers what an earlier run left pending.
 */
#include "engine/services/SandboxPurchaseService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../store/TempFolder.h"
#include "engine/resources/ResourceStore.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/store/SqliteKeyValueStore.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Writes what it is told, and credits a purchase as a game would: a key of its own per product.
class RecordingListener : public IPurchaseListener {
public:
    // The store is held by reference and must outlive the listener. Tests pass the one the service
    // uses, so a credit and the purchase record can be undone together.
    explicit RecordingListener(KeyValueStore& store) : _store(store) {}

    void OnInitialized() override { calls.push_back("initialized"); }
    void OnInitializeFailed(InitializationFailureReason reason, const std::string&) override {
        calls.push_back("initialize failed " + std::string(EnumName(reason)));
    }
    PurchaseProcessingResult ProcessPurchase(const Purchase& purchase) override {
        calls.push_back("process " + purchase.productId);
        const std::string key = "credited_" + purchase.productId;
        // Adds one on every delivery instead of setting a flag, so a purchase delivered twice
        // shows up as 2.
        _store.SetInt(key, _store.GetInt(key) + 1);
        // Runs after the credit is written and before the service gets its answer. A throw or a
        // kill placed here therefore hits a delivery that is half done.
        if (beforeAnswer) beforeAnswer();
        return answer;
    }
    void OnPurchaseFailed(const Product* product, PurchaseFailureReason reason) override {
        // The product is null when the id is not in the catalogue; the entry then reads "failed
        // none" and the reason.
        calls.push_back("failed " + (product ? product->definition.id : std::string("none")) + " " +
                        std::string(EnumName(reason)));
    }

    std::vector<std::string> calls;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    std::function<void()> beforeAnswer;

private:
    KeyValueStore& _store;
};

// Has no entry for "unlisted", which Catalogue() does name, so that product is known to the
// service but has no price to sell at.
const std::vector<SandboxPurchaseService::Listing> kListing = {
    {"coins", 4.99, "EUR"}, {"gems", 1.0, "EUR"}, {"starter", 3.0, "EUR"}};

std::vector<ProductDefinition> Catalogue() {
    return {{"coins", ProductType::Consumable},
            {"gems", ProductType::Consumable},
            {"starter", ProductType::NonConsumable},
            {"unlisted", ProductType::Consumable}};
}

// Buys `id` and answers the store's question with yes.
void Buy(SandboxPurchaseService& store, const std::string& id) {
    // The order matters: ConfirmPurchase answers the question InitiatePurchase has just opened. If
    // the listener throws during delivery, the exception comes out of this helper.
    store.InitiatePurchase(id);
    store.ConfirmPurchase();
}

TEST(SandboxPurchaseServiceTest, StartsWithItsListingAndLeavesUnlistedProductsOffSale) {
    MemoryKeyValueStore kv;
    SandboxPurchaseService store(kv, kListing);
    RecordingListener listener(kv);
    store.Initialize(Catalogue(), listener);
    EXPECT_THAT(listener.calls, ElementsAre("initialized"));
    ASSERT_TRUE(store.initialized());
    const Product* coins = store.FindProduct("coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_DOUBLE_EQ(coins->localizedPrice, 4.99);
    EXPECT_EQ(coins->isoCurrencyCode, "EUR");
    EXPECT_TRUE(coins->availableToPurchase);
    // A product without a listing is still found, only marked as not for sale; an id outside the
    // catalogue gives null instead.
    ASSERT_NE(store.FindProduct("unlisted"), nullptr);
    EXPECT_FALSE(store.FindProduct("unlisted")->availableToPurchase);
    EXPECT_EQ(store.FindProduct("nothing"), nullptr);

    // With no listings at all, nothing in the catalogue can be sold, so starting fails as a whole
    // and the service stays uninitialized.
    SandboxPurchaseService empty(kv, {});
    RecordingListener other(kv);
    empty.Initialize(Catalogue(), other);
    EXPECT_THAT(other.calls, ElementsAre("initialize failed NoProductsAvailable"));
    EXPECT_FALSE(empty.initialized());
}

TEST(SandboxPurchaseServiceTest, RefusesPurchasesItCannotMake) {
    MemoryKeyValueStore kv;
    SandboxPurchaseService store(kv, kListing);
    RecordingListener listener(kv);
    store.InitiatePurchase("coins");  // not started: nobody to tell
    EXPECT_TRUE(listener.calls.empty());
    store.Initialize(Catalogue(), listener);
    // Drops the "initialized" entry, so the check below sees refusals only.
    listener.calls.clear();
    store.InitiatePurchase("nothing");
    store.InitiatePurchase("unlisted");
    // Adds no call to the listener: the purchase is not refused, it is waiting for its answer.
    store.InitiatePurchase("coins");
    store.InitiatePurchase("gems");  // the first still waits for its answer
    EXPECT_THAT(listener.calls, ElementsAre("failed none ProductUnavailable", "failed unlisted ProductUnavailable",
                                            "failed gems ExistingPurchasePending"));
    // The refused "gems" purchase must not have replaced the question that was already open.
    ASSERT_NE(store.awaitingConfirmation(), nullptr);
    EXPECT_EQ(store.awaitingConfirmation()->definition.id, "coins");
}

TEST(SandboxPurchaseServiceTest, AsksThenKeepsTheConfirmedPurchaseUntilItIsCompleted) {
    MemoryKeyValueStore kv;
    SandboxPurchaseService store(kv, kListing);
    RecordingListener listener(kv);
    std::vector<std::string> dialog;
    // Both signals write to the same vector, so the check below covers their order as well as
    // their number.
    auto asked = store.confirmationRequested.Connect(
        Delegate<const Product&>::FromCallable([&](const Product& p) { dialog.push_back("ask " + p.definition.id); }));
    auto closed = store.confirmationClosed.Connect(Delegate<>::FromCallable([&] { dialog.push_back("close"); }));
    store.Initialize(Catalogue(), listener);

    // Declined: nothing is kept, the listener hears why.
    store.InitiatePurchase("gems");
    // Reported to the listener as a failure with the reason UserCancelled, and ProcessPurchase is
    // not called.
    store.DeclinePurchase();
    EXPECT_EQ(store.awaitingConfirmation(), nullptr);
    EXPECT_TRUE(store.PendingPurchases().empty());

    // Confirmed and answered later: kept until completed.
    listener.answer = PurchaseProcessingResult::Pending;
    Buy(store, "coins");
    // The question is closed once for each answer, whether it was no for "gems" or yes for
    // "coins".
    EXPECT_THAT(dialog, ElementsAre("ask gems", "close", "ask coins", "close"));
    EXPECT_THAT(listener.calls, ElementsAre("initialized", "failed gems UserCancelled", "process coins"));
    // A copy, so the transaction id can still be read after CompletePurchase has removed the entry
    // from the store.
    const std::vector<Purchase> pending = store.PendingPurchases();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].productId, "coins");
    store.CompletePurchase(pending[0].transactionId);
    EXPECT_TRUE(store.PendingPurchases().empty());

    // Answered Complete: gone at once; transaction numbers go on.
    listener.answer = PurchaseProcessingResult::Complete;
    Buy(store, "coins");
    EXPECT_TRUE(store.PendingPurchases().empty());
    // One credit for each of the two deliveries: CompletePurchase ended the first purchase without
    // calling ProcessPurchase again.
    EXPECT_EQ(kv.GetInt("credited_coins"), 2);
    // The two confirmed purchases took numbers 1 and 2. The declined "gems" purchase took none,
    // and completing the first did not free its number.
    EXPECT_EQ(kv.GetInt(SandboxPurchaseService::kLastTransactionKey), 2);
}

TEST(SandboxPurchaseServiceTest, SellsANonConsumableProductOnce) {
    MemoryKeyValueStore kv;
    {
        SandboxPurchaseService store(kv, kListing);
        RecordingListener listener(kv);
        store.Initialize(Catalogue(), listener);
        // Paid but not delivered yet: not sold a second time either.
        listener.answer = PurchaseProcessingResult::Pending;
        Buy(store, "starter");
        // The earlier question was already answered inside Buy, so the refusal comes from the
        // undelivered purchase and not from an open question.
        store.InitiatePurchase("starter");
        EXPECT_EQ(listener.calls.back(), "failed starter DuplicateTransaction");
        // Completing is what makes the product owned; from then on it is also off sale.
        store.CompletePurchase(store.PendingPurchases().at(0).transactionId);
        EXPECT_TRUE(store.FindProduct("starter")->owned);
        EXPECT_FALSE(store.FindProduct("starter")->availableToPurchase);
    }
    // Owned across runs.
    SandboxPurchaseService store(kv, kListing);
    // A new listener with an empty call list: the start below must add "initialized" and no second
    // delivery of "starter".
    RecordingListener listener(kv);
    store.Initialize(Catalogue(), listener);
    EXPECT_TRUE(store.FindProduct("starter")->owned);
    store.InitiatePurchase("starter");
    EXPECT_THAT(listener.calls, ElementsAre("initialized", "failed starter DuplicateTransaction"));
    // Still the single credit of the first run, since neither the restart nor the refused purchase
    // delivered anything.
    EXPECT_EQ(kv.GetInt("credited_starter"), 1);
}

TEST(SandboxPurchaseServiceTest, APurchaseWhoseDeliveryFailedIsDeliveredOnceAtTheNextStart) {
    MemoryKeyValueStore kv;
    {
        SandboxPurchaseService store(kv, kListing);
        RecordingListener listener(kv);
        store.Initialize(Catalogue(), listener);
        // Thrown when "credited_gems" has already been raised to 1 inside ProcessPurchase, so the
        // test shows whether that write is undone.
        listener.beforeAnswer = [] { throw std::runtime_error("the game failed while crediting"); };
        // The service lets the listener's exception through to the caller and does not turn it
        // into a failed purchase.
        EXPECT_THROW(Buy(store, "gems"), std::runtime_error);
    }
    // The credit went with the failure; the purchase stayed.
    EXPECT_FALSE(kv.HasKey("credited_gems"));
    // Pending purchases are read from the store, so this service can list them without Initialize.
    // That also keeps the check from delivering the purchase early.
    ASSERT_EQ(SandboxPurchaseService(kv, kListing).PendingPurchases().size(), 1u);
    // Two starts: the first delivers the kept purchase and the default answer Complete removes it,
    // so the second has nothing left to deliver.
    for (int start = 0; start < 2; ++start) {
        SandboxPurchaseService store(kv, kListing);
        RecordingListener listener(kv);
        store.Initialize(Catalogue(), listener);
        if (start == 0) {
            EXPECT_THAT(listener.calls, ElementsAre("initialized", "process gems"));
        } else {
            EXPECT_THAT(listener.calls, ElementsAre("initialized"));
        }
    }
    // The undone credit does not count; only the one from the first start remains.
    EXPECT_EQ(kv.GetInt("credited_gems"), 1);
}

// The process dies between the confirmation and the completion, with the listener's credit
// written but not committed: the next start delivers the purchase once.
TEST(SandboxPurchaseServiceDeathTest, APurchaseConfirmedWhenTheGameIsKilledIsDeliveredOnceAtTheNextStart) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child shares this test's folder
    test::TempFolder folder;
    const auto file = folder.Path() / "save.db";
    // The block runs in a child process. SIGKILL lets no destructor run there, so nothing is
    // rolled back or closed in an orderly way, and the parent sees only what had reached the file.
    EXPECT_EXIT(
        {
            SqliteKeyValueStore kv(file);
            SandboxPurchaseService store(kv, kListing);
            RecordingListener listener(kv);
            store.Initialize(Catalogue(), listener);
            listener.beforeAnswer = [] { raise(SIGKILL); };
            Buy(store, "coins");
        },
        ::testing::KilledBySignal(SIGKILL), "");
    for (int start = 0; start < 2; ++start) {
        // Declared before the service and the listener, so it is destroyed after them; the file is
        // then closed before the next turn opens it.
        SqliteKeyValueStore kv(file);
        // Read before Initialize. In turn 0 it is 0, as the killed process never committed its
        // credit; in turn 1 it is the 1 that turn 0 delivered.
        EXPECT_EQ(kv.GetInt("credited_coins"), start);
        SandboxPurchaseService store(kv, kListing);
        RecordingListener listener(kv);
        store.Initialize(Catalogue(), listener);
        // Becomes 1 in the first turn and stays 1 in the second, so the purchase was neither lost
        // nor delivered twice.
        EXPECT_EQ(kv.GetInt("credited_coins"), 1);
        EXPECT_TRUE(store.PendingPurchases().empty());
    }
}

TEST(SandboxPurchaseServiceTest, SavedEntriesItDidNotWriteAreLeftAlone) {
    MemoryKeyValueStore kv;
    kv.SetInt(std::string(SandboxPurchaseService::kPendingPrefix) + "3", 1);  // not a product id
    // Here the value is a known product, but the key does not end in a transaction number.
    kv.SetString(std::string(SandboxPurchaseService::kPendingPrefix) + "x", "coins");
    // The one well-formed entry: a number in the key and a product id as text. It is taken for a
    // real pending purchase and delivered at the start.
    kv.SetString(std::string(SandboxPurchaseService::kPendingPrefix) + "5", "gems");
    kv.SetInt(SandboxPurchaseService::kLastTransactionKey, -4);
    SandboxPurchaseService store(kv, kListing);
    RecordingListener listener(kv);
    // Keeps "gems" pending after its delivery. With Complete it would be gone and the list below
    // would hold only the new purchase.
    listener.answer = PurchaseProcessingResult::Pending;
    store.Initialize(Catalogue(), listener);
    EXPECT_THAT(listener.calls, ElementsAre("initialized", "process gems"));
    // The next number follows the purchase kept, whatever the damaged counter says.
    Buy(store, "coins");
    const std::vector<Purchase> pending = store.PendingPurchases();
    ASSERT_EQ(pending.size(), 2u);
    // The kept purchase has number 5, so the next is 6. Counting on from the saved -4 would give a
    // number below those in use, and a later one could land on an entry still pending.
    EXPECT_EQ(pending[1].transactionId, "6");
    // The skipped entries must survive both the start and a purchase; they are ignored, not tidied
    // away.
    EXPECT_TRUE(kv.HasKey(std::string(SandboxPurchaseService::kPendingPrefix) + "3"));
    EXPECT_TRUE(kv.HasKey(std::string(SandboxPurchaseService::kPendingPrefix) + "x"));
}

TEST(SandboxPurchaseServiceTest, ListingFilesAreCheckedFieldByField) {
    // The second argument names the source of the JSON and is put in front of error messages, as
    // the loop below checks.
    const auto listing = SandboxPurchaseService::ListingsFromJson(
        nlohmann::json::parse(R"({"products": [{"id": "coins", "price": 4.99, "currency": "EUR"}]})"), "Shop/Sandbox");
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_EQ(listing[0].id, "coins");
    // Each text breaks one rule, and its partner is the part of the message that must point at the
    // field. Entries count from 0, so a repeated id is reported at the later entry, products[1].
    const std::pair<const char*, const char*> cases[] = {
        {R"({})", "field 'products': missing"},
        {R"({"products": [], "prices": 1})", "field 'prices': unknown field"},
        {R"({"products": [{"id": "a", "price": 1}]})", "field 'products[0].currency': missing"},
        {R"({"products": [{"id": "", "price": 1, "currency": "EUR"}]})", "field 'products[0].id'"},
        {R"({"products": [{"id": "a", "price": "1", "currency": "EUR"}]})", "field 'products[0].price': expected"},
        {R"({"products": [{"id": "a", "price": -1, "currency": "EUR"}]})", "field 'products[0].price': a price"},
        {R"({"products": [{"id": "a", "price": 1, "currency": "eur"}]})", "field 'products[0].currency'"},
        {R"({"products": [{"id": "a", "price": 1, "currency": "EUR", "title": "A"}]})", "products[0].title"},
        {R"({"products": [{"id": "a", "price": 1, "currency": "EUR"}, {"id": "a", "price": 2, "currency": "EUR"}]})",
         "field 'products[1].id': \"a\" is listed twice"},
    };
    for (const auto& [text, message] : cases) {
        try {
            SandboxPurchaseService::ListingsFromJson(nlohmann::json::parse(text), "Shop/Sandbox");
            // Reached only if nothing was thrown. It records the failure without leaving the loop,
            // so the remaining cases are still tried.
            ADD_FAILURE() << "accepted " << text;
        } catch (const ResourceError& e) {
            EXPECT_THAT(e.what(), HasSubstr("Shop/Sandbox: "));
            EXPECT_THAT(e.what(), HasSubstr(message)) << text;
        }
    }
}

}  // namespace
}  // namespace engine
