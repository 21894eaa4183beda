/*
 * Puts the sandbox store's pending question on screen and carries the player's answer back. Start
 * connects Show and Hide to the store's two signals, while Confirm and Cancel answer the store and
 * leave closing the window to its signal. The product is not kept here: Localize asks the store
 * for it each time. _asking remembers that a question is open, which lets Update notice a window
 * that vanished without an answer.
 */
#include "game/services/PurchaseDialog.h"

#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/services/SandboxPurchaseService.h"
#include "engine/ui/Text.h"
#include "game/common/ScalableCurrency.h"
#include "game/services/PurchaseController.h"
#include "game/services/RewardUIProvider.h"
#include "game/ui/LocalizationManager.h"

namespace game {

REGISTER_COMPONENT(PurchaseDialog, engine::Component);

void PurchaseDialog::Fields(engine::FieldVisitor& v, PurchaseDialog& self) {
    v("_window", self._window);
    v("_purchaseController", self._purchaseController);
    v("_rewards", self._rewards);
    v("_priceText", self._priceText);
    v.method("Confirm", &PurchaseDialog::Confirm);
    v.method("Cancel", &PurchaseDialog::Cancel);
}

std::string PurchaseDialog::PriceText(const engine::Product& product) {
    char text[48];
    const double price = product.localizedPrice;
    // Whole prices drop their decimals and others keep two: 2.0 gives "2", 4.5 gives "4.50".
    // Unlike PurchaseController::GetCost, nothing is cut to the whole part.
    if (std::trunc(price) == price) std::snprintf(text, sizeof text, "%.0f", price);
    else std::snprintf(text, sizeof text, "%.2f", price);
    std::string shown = text;
    for (char& c : shown)
        if (c == '.') c = ScalableCurrency::DisplayDecimalSeparator();
    return shown + " " + product.isoCurrencyCode;
}

engine::SandboxPurchaseService* PurchaseDialog::Store() const {
    // Null both when no service is up yet and when the service is of another kind, so every caller
    // has to check.
    return dynamic_cast<engine::SandboxPurchaseService*>(engine().purchases());
}

bool PurchaseDialog::shown() const { return _window && _window->activeSelf(); }

void PurchaseDialog::Start() {
    InitializeOnStart();
    engine::SandboxPurchaseService* store = Store();
    if (!store) return;
    _subscriptions.push_back(store->confirmationRequested.Connect(this, &PurchaseDialog::Show));
    _subscriptions.push_back(store->confirmationClosed.Connect(this, &PurchaseDialog::Hide));
    // A question asked before this dialog came up.
    if (const engine::Product* waiting = store->awaitingConfirmation()) Show(*waiting);
}

void PurchaseDialog::Update() {
    // Hide clears _asking before it closes the window, so an ordinary close is not taken for a
    // refusal. Without a _window, shown() is false and a question is cancelled at the next Update.
    if (_asking && !shown()) Cancel();
}

// The argument goes unused because Localize reads the waiting product from the store. The texts
// are filled before the window appears.
void PurchaseDialog::Show(const engine::Product&) {
    _asking = true;
    Localize();
    if (_window) _window->SetActive(true);
}

void PurchaseDialog::Hide() {
    _asking = false;
    if (_window) _window->SetActive(false);
}

void PurchaseDialog::Localize() {
    engine::SandboxPurchaseService* store = Store();
    const engine::Product* product = store ? store->awaitingConfirmation() : nullptr;
    // With no question open there is nothing to price, so a language change leaves the texts alone
    // until the next Show.
    if (!product) return;
    if (const ShopProductPack* pack =
            _purchaseController ? _purchaseController->FindPack(product->definition.id) : nullptr;
        pack && _rewards)
        _rewards->SetRewards(&pack->products);
    if (_priceText) {
        std::string text = LocalizationManager::GetLocalized(_priceLocalizationId);
        const std::string price = PriceText(*product);
        // "Buy for {price}" becomes "Buy for 4.99 EUR". A translation without the tag is replaced
        // by the bare price, so the player still sees what is asked.
        if (const std::size_t at = text.find(_priceTag); at != std::string::npos)
            text.replace(at, _priceTag.size(), price);
        else text = price;
        _priceText->setText(text);
    }
}

void PurchaseDialog::Confirm() {
    if (engine::SandboxPurchaseService* store = Store()) store->ConfirmPurchase();
    else Hide();
}

void PurchaseDialog::Cancel() {
    // The store is told only while a question is waiting; otherwise Hide just resets the dialog,
    // which also stops Update from calling again.
    if (engine::SandboxPurchaseService* store = Store(); store && store->awaitingConfirmation())
        store->DeclinePurchase();
    else Hide();
}

}  // namespace game
