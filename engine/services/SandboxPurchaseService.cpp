/*
 * Plays the part of a store on the desktop, with products from a JSON listing and purchases kept
 * in a KeyValueStore. Initialize matches the game's catalogue against the listing and then
 * delivers purchases left over from earlier. InitiatePurchase only raises a question through
 * confirmationRequested; ConfirmPurchase or DeclinePurchase answers it. A confirmed purchase is
 * saved first and handed to the listener second, and its entry stays until CompletePurchase
 * removes it. The open question, at most one, lives in `_awaiting` in memory and is lost with the
 * process.
 */
#include "engine/services/SandboxPurchaseService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <limits>
#include <set>
#include <utility>

#include "engine/core/EnumNames.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

[[noreturn]] void Refuse(const std::string& file, const std::string& field, const std::string& problem) {
    throw ResourceError(file + ": field '" + field + "': " + problem);
}

bool IsCurrencyCode(std::string_view code) {
    // "EUR" passes; "eur" and "EURO" do not.
    return code.size() == 3 && std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

constexpr int kLastNumber = std::numeric_limits<int>::max();

// The number of a transaction id the sandbox made ("17"), or nothing.
std::optional<int> TransactionNumber(std::string_view id) {
    // The whole text must be a positive number: "17" gives 17, while "", "17a", "0" and "-3" give
    // nothing.
    int number = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
    // The last int is never one: the next number must still fit.
    if (error != std::errc() || end != id.data() + id.size() || number <= 0 || number == kLastNumber)
        return std::nullopt;
    return number;
}

// The value saved under this key is the product's id.
std::string PendingKey(std::string_view transactionId) {
    return std::string(SandboxPurchaseService::kPendingPrefix) + std::string(transactionId);
}

// Ownership is the presence of this key; its value is not read.
std::string OwnedKey(std::string_view productId) {
    return std::string(SandboxPurchaseService::kOwnedPrefix) + std::string(productId);
}

}  // namespace

SandboxPurchaseService::SandboxPurchaseService(KeyValueStore& store, std::vector<Listing> listings)
    : _store(store), _listings(std::move(listings)) {}

// Accepts the whole listing or throws at the first problem, naming the spot as in
// "products[2].price". Unknown fields and repeated ids are refused as well as missing ones.
std::vector<SandboxPurchaseService::Listing> SandboxPurchaseService::ListingsFromJson(const nlohmann::json& json,
                                                                                      const std::string& file) {
    if (!json.is_object()) Refuse(file, "", "expected an object");
    for (const auto& [name, value] : json.items())
        if (name != "products") Refuse(file, name, "unknown field");
    const auto products = json.find("products");
    if (products == json.end()) Refuse(file, "products", "missing");
    if (!products->is_array()) Refuse(file, "products", "expected a list");
    std::vector<Listing> listings;
    std::set<std::string, std::less<>> ids;
    for (std::size_t i = 0; i < products->size(); ++i) {
        const std::string where = "products[" + std::to_string(i) + "]";
        const nlohmann::json& record = (*products)[i];
        if (!record.is_object()) Refuse(file, where, "expected an object");
        for (const auto& [name, value] : record.items())
            if (name != "id" && name != "price" && name != "currency")
                Refuse(file, where + "." + name, "unknown field");
        auto field = [&](const char* name) -> const nlohmann::json& {
            const auto found = record.find(name);
            if (found == record.end()) Refuse(file, where + "." + name, "missing");
            return *found;
        };
        Listing listing;
        try {
            listing.id = JsonAs<std::string>(field("id"));
        } catch (const JsonValueError& e) {
            Refuse(file, where + ".id", e.what());
        }
        if (listing.id.empty()) Refuse(file, where + ".id", "expected a non-empty text");
        if (!ids.insert(listing.id).second) Refuse(file, where + ".id", "\"" + listing.id + "\" is listed twice");
        try {
            listing.price = JsonAs<double>(field("price"));
        } catch (const JsonValueError& e) {
            Refuse(file, where + ".price", e.what());
        }
        // Zero passes, so a product may be free.
        if (listing.price < 0.0) Refuse(file, where + ".price", "a price cannot be negative");
        try {
            listing.isoCurrencyCode = JsonAs<std::string>(field("currency"));
        } catch (const JsonValueError& e) {
            Refuse(file, where + ".currency", e.what());
        }
        // A listing read here therefore has a non-empty code, which lets the rest of the class
        // take an empty code on a Product to mean that the store does not list it.
        if (!IsCurrencyCode(listing.isoCurrencyCode))
            Refuse(file, where + ".currency",
                   "expected an ISO 4217 code of three capital letters, got " + JsonValueText(field("currency")));
        listings.push_back(std::move(listing));
    }
    return listings;
}

void SandboxPurchaseService::Initialize(std::vector<ProductDefinition> catalogue, IPurchaseListener& listener) {
    if (_awaiting) {
        // A new start drops the question of the last one: nothing was paid yet.
        _awaiting.reset();
        confirmationClosed.Invoke();
    }
    _listener = &listener;
    // Everything from the last start is dropped and rebuilt below, so product pointers handed out
    // before this call are no longer valid.
    _initialized = false;
    _products.clear();
    for (ProductDefinition& definition : catalogue) {
        Product product;
        const auto listing =
            std::find_if(_listings.begin(), _listings.end(), [&](const Listing& l) { return l.id == definition.id; });
        // Ownership comes from the saved entry, not the listing, so it holds even for a product
        // the store no longer lists.
        product.owned = definition.type == ProductType::NonConsumable && _store.HasKey(OwnedKey(definition.id));
        if (listing != _listings.end()) {
            product.localizedPrice = listing->price;
            product.isoCurrencyCode = listing->isoCurrencyCode;
            product.availableToPurchase = !product.owned;
        } else {
            Log::Warning("Sandbox store: the product \"" + definition.id +
                         "\" is not in its listing; it is not on sale");
        }
        // Moved last because the id is still needed above.
        product.definition = std::move(definition);
        _products.push_back(std::move(product));
    }
    const bool anyListed =
        std::any_of(_products.begin(), _products.end(), [](const Product& p) { return !p.isoCurrencyCode.empty(); });
    // The listener stays set although the start failed, so a later InitiatePurchase can still
    // answer it with PurchasingUnavailable.
    if (!anyListed) {
        _listener->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable,
                                      "none of the game's products is in the sandbox store's listing");
        return;
    }
    // Set before the call, so the listener can already start a purchase from inside OnInitialized.
    _initialized = true;
    _listener->OnInitialized();
    // Purchases confirmed but never completed (the game was killed or failed while delivering).
    for (const Purchase& purchase : PendingPurchases()) {
        // OnInitialized or an earlier delivery may have removed the listener, so this is asked
        // again on each round. The loop runs over a list taken beforehand, which purchases
        // completed on the way do not disturb.
        if (!_listener || !_initialized) break;
        const Product* product = FindProduct(purchase.productId);
        if (!product || product->isoCurrencyCode.empty()) {
            Log::Warning("Sandbox store: transaction " + purchase.transactionId + " of \"" + purchase.productId +
                         "\" is kept for a later start: the product is not on sale now");
            continue;
        }
        Log::Info("Sandbox store: transaction " + purchase.transactionId + " of \"" + purchase.productId +
                  "\" was confirmed in an earlier run and is delivered now");
        Deliver(purchase);
    }
}

// A listener that is not the current one is ignored: when the next one has already called
// Initialize, the old one leaving must not shut the store down. Saved purchases are untouched.
void SandboxPurchaseService::RemoveListener(const IPurchaseListener& listener) {
    if (_listener != &listener) return;
    _listener = nullptr;
    _initialized = false;
    _products.clear();
    if (_awaiting) {
        // Cleared before the event, so a handler that asks awaitingConfirmation gets null.
        _awaiting.reset();
        confirmationClosed.Invoke();
    }
}

// The pointer leads into `_products` and is good until the next Initialize or RemoveListener.
const Product* SandboxPurchaseService::FindProduct(std::string_view id) const {
    const auto found =
        std::find_if(_products.begin(), _products.end(), [&](const Product& p) { return p.definition.id == id; });
    return found == _products.end() ? nullptr : &*found;
}

// Dropping const is allowed here because `_products` itself is not const in this method.
Product* SandboxPurchaseService::FindProductEntry(std::string_view id) {
    return const_cast<Product*>(std::as_const(*this).FindProduct(id));
}

const Product* SandboxPurchaseService::awaitingConfirmation() const {
    return _awaiting ? FindProduct(*_awaiting) : nullptr;
}

// `product` may be null, for an id the store does not know; the log then shows "?". Without a
// listener the failure is only logged.
void SandboxPurchaseService::Fail(const Product* product, PurchaseFailureReason reason) {
    Log::Info("Sandbox store: the purchase of \"" + (product ? product->definition.id : std::string("?")) +
              "\" failed: " + std::string(EnumName(reason)));
    if (_listener) _listener->OnPurchaseFailed(product, reason);
}

void SandboxPurchaseService::InitiatePurchase(std::string_view productId) {
    // Looked up before the checks so that each failure can name the product. The order of the
    // checks decides the reason given: a store that has not started answers PurchasingUnavailable
    // even for an unknown id.
    const Product* product = FindProduct(productId);
    if (!_initialized) return Fail(product, PurchaseFailureReason::PurchasingUnavailable);
    if (_awaiting) return Fail(product, PurchaseFailureReason::ExistingPurchasePending);
    if (!product || product->isoCurrencyCode.empty()) return Fail(product, PurchaseFailureReason::ProductUnavailable);
    // A non-consumable product is sold once: not again once owned, nor while its paid purchase
    // waits to be delivered.
    if (product->definition.type == ProductType::NonConsumable && (product->owned || IsPending(productId)))
        return Fail(product, PurchaseFailureReason::DuplicateTransaction);
    // Set before the event, so a handler may confirm or decline at once, from inside the call.
    _awaiting = std::string(productId);
    confirmationRequested.Invoke(*product);
}

void SandboxPurchaseService::ConfirmPurchase() {
    if (!_awaiting) return;
    // Taking the id also clears the question, so a second confirm finds nothing and cannot buy
    // twice.
    Purchase purchase{std::exchange(_awaiting, std::nullopt).value(), std::to_string(NextTransactionNumber())};
    {
        // Paid: from here on the purchase survives anything until the game completes it.
        KeyValueStore::Transaction transaction(_store);
        // Saved together with the purchase. Without the counter, a number could be used again once
        // its purchase was completed and the entry deleted.
        _store.SetInt(kLastTransactionKey, *TransactionNumber(purchase.transactionId));
        _store.SetString(PendingKey(purchase.transactionId), purchase.productId);
    }
    Log::Info("Sandbox store: transaction " + purchase.transactionId + " of \"" + purchase.productId +
              "\" confirmed (no money is charged)");
    // By now the block above has ended its transaction, so the payment is saved whatever the
    // listener does. With no listener the purchase waits for the next Initialize.
    confirmationClosed.Invoke();
    if (_listener) Deliver(purchase);
}

void SandboxPurchaseService::DeclinePurchase() {
    if (!_awaiting) return;
    const std::string id = std::exchange(_awaiting, std::nullopt).value();
    confirmationClosed.Invoke();
    // Looked up only after the event, since a handler could have restarted the store and rebuilt
    // `_products`.
    Fail(FindProduct(id), PurchaseFailureReason::UserCancelled);
}

void SandboxPurchaseService::Deliver(const Purchase& purchase) {
    // The listener's credit and the store forgetting the purchase are one commit: a kill leaves
    // the purchase pending and uncredited, or credited and gone, never credited and pending.
    KeyValueStore::Transaction transaction(_store);
    // Callers make sure there is a listener. CompletePurchase opens its own transaction inside
    // this one. After a Pending answer the entry stays, and the purchase is told again at the next
    // Initialize unless it is completed before.
    if (_listener->ProcessPurchase(purchase) == PurchaseProcessingResult::Complete)
        CompletePurchase(purchase.transactionId);
}

void SandboxPurchaseService::CompletePurchase(std::string_view transactionId) {
    const std::string key = PendingKey(transactionId);
    // Completing the same transaction twice does nothing the second time.
    if (!_store.HasKey(key)) return;
    // Read before the entry is deleted, as it is the only record of what was bought.
    const std::string productId = _store.GetString(key);
    KeyValueStore::Transaction transaction(_store);
    _store.DeleteKey(key);
    if (Product* product = FindProductEntry(productId);
        product && product->definition.type == ProductType::NonConsumable) {
        // Saved for later starts and set in memory too, so that InitiatePurchase refuses the
        // product right away.
        _store.SetInt(OwnedKey(productId), 1);
        product->owned = true;
        product->availableToPurchase = false;
    }
}

// Collects the purchases by scanning the saved entries for the prefix, so the store itself is the
// only list of them.
std::vector<Purchase> SandboxPurchaseService::PendingPurchases() const {
    std::vector<std::pair<int, Purchase>> found;
    for (const auto& [key, value] : _store.AllEntries()) {
        if (!key.starts_with(kPendingPrefix)) continue;
        const std::string_view id = std::string_view(key).substr(kPendingPrefix.size());
        const std::optional<int> number = TransactionNumber(id);
        const std::string* productId = std::get_if<std::string>(&value);
        if (!number || !productId || productId->empty()) {
            // This method runs for many calls, so each odd entry is warned about once and then
            // skipped quietly.
            if (_reportedEntries.insert(key).second)
                Log::Warning("Sandbox store: the saved entry \"" + key + "\" is no purchase it made; it is left alone");
            continue;
        }
        found.push_back({*number, Purchase{*productId, std::string(id)}});
    }
    // Sorted by number, oldest first; as text, "10" would come before "9".
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Purchase> purchases;
    for (auto& [number, purchase] : found) purchases.push_back(std::move(purchase));
    return purchases;
}

bool SandboxPurchaseService::IsPending(std::string_view productId) const {
    const std::vector<Purchase> pending = PendingPurchases();
    return std::any_of(pending.begin(), pending.end(), [&](const Purchase& p) { return p.productId == productId; });
}

int SandboxPurchaseService::NextTransactionNumber() const {
    // The counter, or past every purchase kept when it was lost or damaged.
    int next = _store.GetInt(kLastTransactionKey, 0);
    // A counter that cannot be counted on from is treated as 0, and the loop below makes up for
    // it.
    if (next < 0 || next == kLastNumber) {
        Log::Warning("Sandbox store: the saved \"" + std::string(kLastTransactionKey) + "\" = " + std::to_string(next) +
                     " is no transaction number; counting on from the purchases kept");
        next = 0;
    }
    // Keeps a new purchase from overwriting a waiting one: with the counter at 5 and transaction 7
    // still pending, the next is 8. With neither, it is 1. The number is not reserved here;
    // ConfirmPurchase saves it.
    for (const Purchase& purchase : PendingPurchases())
        next = std::max(next, *TransactionNumber(purchase.transactionId));
    return next + 1;
}

}  // namespace engine
