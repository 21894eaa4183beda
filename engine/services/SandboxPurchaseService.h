#pragma once
// The desktop's purchase service: a store of our own in which no money is involved. It lists
// the products of its listing (a price and a currency per product id), asks the player to
// confirm each purchase (a dialog of the game listens to confirmationRequested and answers with
// ConfirmPurchase or DeclinePurchase), and keeps every confirmed purchase in the key-value store
// until the game completes it, so a purchase confirmed just before the game was killed is
// delivered at the next start, once.
//
// Saved entries, beside the game's own:
//   sandbox_store_pending_<transaction>   text: the product id of a confirmed, uncompleted purchase
//   sandbox_store_owned_<product id>      int 1: a non-consumable product bought and completed
//   sandbox_store_last_transaction        int: the number of the last transaction
// A confirmation is committed on its own; telling the listener and forgetting the purchase are
// one commit together with whatever the listener saved for it.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/services/PurchaseService.h"

namespace engine {

class KeyValueStore;

class SandboxPurchaseService : public PurchaseService {
public:
    // What the sandbox sells a product for.
    struct Listing {
        std::string id;
        double price = 0.0;
        std::string isoCurrencyCode;
    };

    static constexpr std::string_view kPendingPrefix = "sandbox_store_pending_";
    static constexpr std::string_view kOwnedPrefix = "sandbox_store_owned_";
    static constexpr std::string_view kLastTransactionKey = "sandbox_store_last_transaction";

    // `store` must outlive the service.
    SandboxPurchaseService(KeyValueStore& store, std::vector<Listing> listings);

    // The listing of a file: { "products": [ { "id": "...", "price": 4.99, "currency": "EUR" }, ... ] }.
    // Throws ResourceError naming the file and the field for anything else: a missing or unknown
    // field, an empty id or one listed twice, a negative price, a currency that is not three
    // capital letters.
    static std::vector<Listing> ListingsFromJson(const nlohmann::json& json, const std::string& file);

    void Initialize(std::vector<ProductDefinition> catalogue, IPurchaseListener& listener) override;
    void RemoveListener(const IPurchaseListener& listener) override;
    bool initialized() const override { return _initialized; }
    const Product* FindProduct(std::string_view id) const override;
    void InitiatePurchase(std::string_view productId) override;
    void CompletePurchase(std::string_view transactionId) override;

    // The product whose purchase waits for the player's answer, or null.
    const Product* awaitingConfirmation() const;
    // The player said yes: the purchase is kept (committed), then told to the listener.
    void ConfirmPurchase();
    // The player said no: the listener hears UserCancelled.
    void DeclinePurchase();

    // A purchase waits for the player's answer: the dialog shows it.
    Event<const Product&> confirmationRequested;
    // The wait is over (answered, or dropped with the listener): the dialog hides.
    Event<> confirmationClosed;

    // Confirmed purchases not completed yet, oldest first.
    std::vector<Purchase> PendingPurchases() const;

private:
    Product* FindProductEntry(std::string_view id);
    void Fail(const Product* product, PurchaseFailureReason reason);
    void Deliver(const Purchase& purchase);
    bool IsPending(std::string_view productId) const;
    int NextTransactionNumber() const;

    KeyValueStore& _store;
    std::vector<Listing> _listings;
    std::vector<Product> _products;
    IPurchaseListener* _listener = nullptr;
    bool _initialized = false;
    std::optional<std::string> _awaiting;
    mutable std::set<std::string, std::less<>> _reportedEntries;  // odd saved entries, logged once
};

}  // namespace engine
