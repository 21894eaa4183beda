#pragma once
// The sandbox store's question before each purchase: what the pack gives, its price, that no
// money is charged, and the buttons to buy or cancel. It lives on an object that stays active
// and shows `_window` while the store waits for an answer; a window hidden some other way (the
// back key, every window closed at once) is a "no", so the store never waits on a question
// nobody sees.
//   { "type": "PurchaseDialog", "fields": { "_window": { "ref": 80 },
//       "_purchaseController": { "ref": 5, "component": "PurchaseController" },
//       "_rewards": { "ref": 81, "component": "RewardUIProvider" }, "_priceText": { "ref": 82, "component": "Text" } }
//       }
// with the buttons bound to "Confirm" and "Cancel".
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/services/PurchaseTypes.h"
#include "game/ui/ILocalizable.h"

namespace engine {
class GameObject;
class SandboxPurchaseService;
class Text;
}  // namespace engine

namespace game {

class PurchaseController;
class RewardUIProvider;

class PurchaseDialog : public engine::Component, public ILocalizable {
public:
    static constexpr std::string_view _priceLocalizationId = "shop_dialog_price";
    static constexpr std::string_view _priceTag = "{price}";

    void Confirm();
    void Cancel();
    bool shown() const;
    void Localize() override;

    // The exact price as the dialog shows it: "4.99 EUR", "2 EUR" (the display decimal separator).
    static std::string PriceText(const engine::Product& product);

    static void Fields(engine::FieldVisitor& v, PurchaseDialog& self);

protected:
    void Start() override;
    void Update() override;

private:
    engine::SandboxPurchaseService* Store() const;
    void Show(const engine::Product& product);
    void Hide();

    engine::GameObject* _window = nullptr;
    PurchaseController* _purchaseController = nullptr;
    RewardUIProvider* _rewards = nullptr;
    engine::Text* _priceText = nullptr;
    std::vector<engine::Subscription> _subscriptions;
    bool _asking = false;
};

}  // namespace game
