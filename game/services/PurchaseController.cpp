/*
 * Puts the shop's packs on sale, passes a chosen one to the purchase service and turns a confirmed
 * purchase into currency. Awake loads the pack lists, Start waits for the service and registers
 * them with it, and from then on the service answers through the listener methods. The started
 * store and its enabled flag are static, so GetCost needs no instance, while _initializedHere
 * marks the controller that set them. However a purchase began, balances change only in
 * ProcessPurchase, whose result tells the service whether the transaction is done or must be kept.
 */
#include "game/services/PurchaseController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/Engine.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/services/SandboxPurchaseService.h"
#include "engine/store/StoreBackups.h"
#include "game/common/PlayerAction.h"
#include "game/common/SavedValues.h"
#include "game/economy/CurrencyController.h"
#include "game/services/DShopProducts.h"

namespace game {

REGISTER_COMPONENT(PurchaseController, engine::Component);

namespace {

// Returns a pointer into the vector itself, so it holds only until that list is changed or
// reassigned. With a repeated id the first pack wins.
const ShopProductPack* FindPackIn(const std::vector<ShopProductPack>& packs, std::string_view id) {
    const auto found = std::find_if(packs.begin(), packs.end(), [&](const ShopProductPack& p) { return p.id == id; });
    return found == packs.end() ? nullptr : &*found;
}

// Splits on runs of whitespace, so empty text gives an empty list and no word is ever empty.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// A saved list of pack ids: ids separated by single spaces, as Credit writes it.
bool IsIdList(std::string_view text) {
    // An empty list is valid: nothing has been bought. The test must also come first, because
    // front() and back() are undefined on an empty view.
    if (text.empty()) return true;
    // "a b" passes, while " a", "a " and a double space between ids fail.
    if (text.front() == ' ' || text.back() == ' ' || text.find("  ") != std::string_view::npos) return false;
    // Pack ids must keep to these characters. One with, say, a slash would make the whole saved
    // list fail here, and a space inside an id would split it in two.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-' || c == ' ';
    });
}

}  // namespace

void PurchaseController::Fields(engine::FieldVisitor& v, PurchaseController& self) {
    v("_productsTable", self._productsTable);
    v.method("PurchaseConsumable", &PurchaseController::PurchaseConsumable);
    v.method("PurchaseNonConsumable", &PurchaseController::PurchaseNonConsumable);
}

std::unique_ptr<engine::PurchaseService> PurchaseController::StartSandboxStore(engine::Engine& engine) {
    // Only a ResourceError closes the shop quietly; an exception of an unrelated type still
    // reaches the caller.
    try {
        const std::string file(kSandboxListing);
        return std::make_unique<engine::SandboxPurchaseService>(
            engine.store(), engine::SandboxPurchaseService::ListingsFromJson(engine.resources().LoadJson(file), file));
    } catch (const engine::ResourceError& e) {
        engine::Log::Error(std::string("The shop is closed: the sandbox store cannot start. ") + e.what());
        return nullptr;
    }
}

void PurchaseController::Awake() {
    if (_productsTable.empty()) return;
    const auto table = engine().resources().LoadAsset<DShopProducts>(_productsTable);
    // Both lists are copied and replace what was set before. This has to happen before
    // InitializeStore builds the catalogue from them.
    consumable = table->consumable;
    nonConsumable = table->nonConsumable;
}

void PurchaseController::Start() { StartRoutine(InitializeStore()); }

engine::Routine PurchaseController::InitializeStore() {
    // The platform's services come up on their own time; look once a frame.
    auto ready = engine::WaitUntil{[this] { return engine().purchases() != nullptr; }};
    co_await ready;
    // Set before Initialize, because OnInitialized copies _service into the shared pointer and
    // OnDestroy needs the same service to remove the listener.
    _service = engine().purchases();
    std::vector<engine::ProductDefinition> catalogue;
    for (const ShopProductPack& pack : consumable) catalogue.push_back({pack.id, engine::ProductType::Consumable});
    for (const ShopProductPack& pack : nonConsumable)
        catalogue.push_back({pack.id, engine::ProductType::NonConsumable});
    // The service now holds this object as its listener, so OnDestroy must remove it before the
    // object goes away.
    _service->Initialize(std::move(catalogue), *this);
}

void PurchaseController::OnDestroy() {
    // Still null when the controller is destroyed while waiting for the service: nothing was
    // registered, so there is nothing to undo.
    if (!_service) return;
    _service->RemoveListener(*this);
    // The statics are shared between controllers. They are cleared only if this one saw the store
    // start and they still point to its service, so a controller that never got that far leaves
    // them alone.
    if (_initializedHere && m_StoreController == _service) {
        m_StoreController = nullptr;
        _isEnabled = false;
    }
    _service = nullptr;
    _initializedHere = false;
}

void PurchaseController::OnInitialized() {
    m_StoreController = _service;
    _isEnabled = true;
    _initializedHere = true;
    // Raised last, because ShopPackCard answers it by reading the store, the flag and
    // isInitialized(), all of which must already be set.
    OnStoreInitialized.Invoke();
}

void PurchaseController::OnInitializeFailed(engine::InitializationFailureReason reason, const std::string& message) {
    // Purchases stay unavailable; the game goes on.
    engine::Log::Warning("PurchaseController: the store did not start (" + std::string(engine::EnumName(reason)) +
                         "): " + message);
}

void PurchaseController::PurchaseConsumable(int index) { PurchaseProduct(consumable, index); }

void PurchaseController::PurchaseNonConsumable(int index) { PurchaseProduct(nonConsumable, index); }

void PurchaseController::PurchaseProduct(const std::vector<ShopProductPack>& packs, int index) {
    // A call before the store has started is dropped without a PurchaseFailed event. Past this
    // point _service is known to be set.
    if (!isInitialized()) return;
    // Recorded even if the range check below then refuses the index. ProcessPurchase goes by
    // product id and does not read it.
    currentProductIndex = index;
    if (index < 0 || static_cast<std::size_t>(index) >= packs.size()) {
        engine::Log::Error("PurchaseController: there is no pack " + std::to_string(index) + " to buy (the list has " +
                           std::to_string(packs.size()) + ")");
        PurchaseFailed.Invoke(nullptr, engine::PurchaseFailureReason::ProductUnavailable);
        return;
    }
    const std::string& id = packs[static_cast<std::size_t>(index)].id;
    const engine::Product* product = _service->FindProduct(id);
    // The lists are told apart by address, so callers must pass the member itself and not a copy.
    // Testing this before availability makes a pack already bought report DuplicateTransaction
    // even when the store no longer offers it; the product may then be null.
    if (&packs == &nonConsumable && WasBought(id)) {
        PurchaseFailed.Invoke(product, engine::PurchaseFailureReason::DuplicateTransaction);
        return;
    }
    if (!product || !product->availableToPurchase) {
        PurchaseFailed.Invoke(product, engine::PurchaseFailureReason::ProductUnavailable);
        return;
    }
    // This only starts the purchase; the outcome comes back through ProcessPurchase or
    // OnPurchaseFailed.
    _service->InitiatePurchase(id);
}

engine::PurchaseProcessingResult PurchaseController::ProcessPurchase(const engine::Purchase& purchase) {
    // By the id the store confirmed, not by the pack started last: a purchase left waiting by an
    // earlier run is for whatever that run sold.
    const ShopProductPack* pack = FindPackIn(consumable, purchase.productId);
    // The consumable list is searched first, so an id present in both lists counts as consumable:
    // it is credited each time and not recorded as bought.
    const bool isConsumable = pack != nullptr;
    if (!pack) pack = FindPackIn(nonConsumable, purchase.productId);
    if (!pack) {
        engine::Log::Error("PurchaseController: transaction " + purchase.transactionId + " is for \"" +
                           purchase.productId + "\", which the shop does not sell; it stays with the store uncredited");
        return engine::PurchaseProcessingResult::Pending;
    }
    if (!isConsumable && WasBought(pack->id)) {
        engine::Log::Warning("PurchaseController: \"" + pack->id + "\" was credited before; transaction " +
                             purchase.transactionId + " is completed without crediting it again");
        return engine::PurchaseProcessingResult::Complete;
    }
    // The save as it was goes into a backup first: it holds the purchase as paid and uncredited.
    if (engine::StoreBackups* backups = engine().backups()) backups->BackupNow("purchase");
    // Lives until the function returns, so the credit and the record of the bought id are both
    // written while it is held. Moving either out of its scope would part the reward from its
    // record.
    PlayerAction action(engine());
    (isConsumable ? OnSuccessfullPurchaseConsumable : OnSuccessfullPurchaseNonConsumable).Invoke(purchase);
    // Sits between the two events: listeners of the first run before the balances change,
    // listeners of the second after.
    Credit(*pack);
    if (!isConsumable) {
        // The list is read, extended and written back whole. "a b" with "c" added becomes "a b c",
        // and an empty list becomes "c" without a leading space, which IsIdList would reject.
        // WasBought was false above, so no id is added twice.
        std::vector<std::string> bought = BoughtNonConsumables();
        bought.push_back(pack->id);
        std::string text;
        for (const std::string& id : bought) text += (text.empty() ? "" : " ") + id;
        // Must be saved before the event below: ShopPackCard responds by asking WasBought and
        // would otherwise still show a price.
        engine().store().SetString(_boughtNonConsumablesPrefName, text);
    }
    engine::Log::Info("PurchaseController: \"" + pack->id + "\" credited (transaction " + purchase.transactionId + ")");
    (isConsumable ? OnPurchaseConsumableShopProduct : OnPurchaseNonConsumableShopProduct).Invoke(*pack);
    return engine::PurchaseProcessingResult::Complete;
}

void PurchaseController::Credit(const ShopProductPack& pack) {
    for (const Reward& reward : pack.products) {
        switch (reward.type) {
            case ERewardType::coins:
                CurrencyController::PutCurrency(ECurrencyType::coins, ScalableCurrency(reward.amount));
                break;
            case ERewardType::diamonds:
                // The reward type diamonds is paid into the gems balance.
                CurrencyController::PutCurrency(ECurrencyType::gems, ScalableCurrency(reward.amount));
                break;
            default: break;  // nothing else is a balance
        }
    }
}

// Passes the store's failures into the same event PurchaseProduct raises for its own refusals, so
// listeners need only one.
void PurchaseController::OnPurchaseFailed(const engine::Product* product, engine::PurchaseFailureReason reason) {
    PurchaseFailed.Invoke(product, reason);
}

std::optional<std::string> PurchaseController::GetCost(std::string_view id) {
    if (!m_StoreController || !_isEnabled) return std::nullopt;
    const engine::Product* product = m_StoreController->FindProduct(id);
    // A product without a currency code counts as having no price.
    if (!product || product->isoCurrencyCode.empty()) return std::nullopt;
    // The whole part only, cut and not rounded: 4.99 reads 4.
    char whole[32];
    // The cut must come first, because "%.0f" alone rounds and would turn 4.99 into 5. snprintf
    // shortens a longer number to fit the buffer.
    std::snprintf(whole, sizeof whole, "%.0f", std::trunc(product->localizedPrice));
    return std::string(whole) + " " + product->isoCurrencyCode;
}

float PurchaseController::CheckProductAmount(std::string_view id, bool isConsumable) const {
    const ShopProductPack* pack = FindPackIn(isConsumable ? consumable : nonConsumable, id);
    // A result of 0 does not tell an unknown id from a pack without rewards.
    return pack && !pack->products.empty() ? pack->products.front().amount : 0.0f;
}

const ShopProductPack* PurchaseController::FindPack(std::string_view id) const {
    const ShopProductPack* pack = FindPackIn(consumable, id);
    // Same search order as ProcessPurchase, so the pack found is the one that would be credited.
    return pack ? pack : FindPackIn(nonConsumable, id);
}

// Parses the saved text on each call and keeps no copy, so an id written by ProcessPurchase counts
// at once. Ids are compared whole: "pack1" does not match "pack10".
bool PurchaseController::WasBought(std::string_view id) const {
    const std::vector<std::string> bought = BoughtNonConsumables();
    return std::find(bought.begin(), bought.end(), id) != bought.end();
}

std::vector<std::string> PurchaseController::BoughtNonConsumables() const {
    return Words(
        SavedValues::ReadText(engine().store(), _boughtNonConsumablesPrefName, "", IsIdList, "a list of pack ids"));
}

}  // namespace game
