/*
 * Shows one pack for sale and passes its buy click to the controller. Refresh works everything out
 * afresh from the controller, the save and the store, so its triggers may come in any order and
 * more than once. The pack is looked up by list and index each time, since the controller owns it.
 */
#include "game/services/ShopPackCard.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/PurchaseController.h"
#include "game/services/RewardUIProvider.h"
#include "game/ui/LocalizationManager.h"

namespace game {

REGISTER_COMPONENT(ShopPackCard, engine::Component);

void ShopPackCard::Fields(engine::FieldVisitor& v, ShopPackCard& self) {
    v("_purchaseController", self._purchaseController);
    v("_consumable", self._consumable);
    v("_index", self._index);
    v("_rewards", self._rewards);
    v("_priceText", self._priceText);
    v("_buyButton", self._buyButton);
    v.method("Buy", &ShopPackCard::Buy);
}

const ShopProductPack* ShopPackCard::pack() const {
    if (!_purchaseController || _index < 0) return nullptr;
    const std::vector<ShopProductPack>& packs =
        _consumable ? _purchaseController->consumable : _purchaseController->nonConsumable;
    // Points into the controller's list, so callers should use it at once and not store it.
    return static_cast<std::size_t>(_index) < packs.size() ? &packs[static_cast<std::size_t>(_index)] : nullptr;
}

void ShopPackCard::Buy() {
    if (!_purchaseController) return;
    // The index goes on unchecked; PurchaseProduct refuses one outside the list.
    if (_consumable) _purchaseController->PurchaseConsumable(_index);
    else _purchaseController->PurchaseNonConsumable(_index);
}

void ShopPackCard::OnEnable() { Refresh(); }

void ShopPackCard::Start() {
    InitializeOnStart();
    _subscriptions.push_back(PurchaseController::OnStoreInitialized.Connect(this, &ShopPackCard::Refresh));
    _subscriptions.push_back(
        PurchaseController::OnPurchaseConsumableShopProduct.Connect(this, &ShopPackCard::OnPackCredited));
    _subscriptions.push_back(
        PurchaseController::OnPurchaseNonConsumableShopProduct.Connect(this, &ShopPackCard::OnPackCredited));
    // Catches up with a store that started before the subscriptions above were made.
    Refresh();
}

void ShopPackCard::Refresh() {
    const ShopProductPack* shown = pack();
    if (_rewards && shown) _rewards->SetRewards(&shown->products);
    // pack() returns null without a controller, so a non-null pack makes the controller safe to
    // use here and, through cost, in the button test below.
    const bool bought = shown && !_consumable && _purchaseController->WasBought(shown->id);
    const std::optional<std::string> cost = shown ? PurchaseController::GetCost(shown->id) : std::nullopt;
    if (_priceText) {
        if (bought) _priceText->setText(LocalizationManager::GetLocalized(_boughtLocalizationId));
        else _priceText->setText(cost ? *cost : LocalizationManager::GetLocalized(_unavailableLocalizationId));
    }
    const engine::PurchaseService* store = PurchaseController::m_StoreController;
    const engine::Product* product = store && shown ? store->FindProduct(shown->id) : nullptr;
    // The store pointer is shared, so it may be set although this card's controller has not
    // started. Its isInitialized() is checked too, because PurchaseProduct would silently ignore
    // the click.
    if (_buyButton)
        _buyButton->setInteractable(!bought && cost && product && product->availableToPurchase &&
                                    _purchaseController->isInitialized());
}

}  // namespace game
