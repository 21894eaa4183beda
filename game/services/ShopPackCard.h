#pragma once
// The shop window's card for one pack: what it gives (a slot per reward type), its price and
// the buy button, which buys the pack at `_index` of the consumable or non-consumable list. The
// card fills itself whenever it is shown, when the store starts, after every purchase and at a
// language change. The button is off until the store has started and for a pack that is not
// on sale; a non-consumable pack already bought says so instead of a price.
//   { "type": "ShopPackCard", "fields": { "_purchaseController": { "ref": 5, "component": "PurchaseController" },
//       "_consumable": true, "_index": 0, "_rewards": { "ref": 40, "component": "RewardUIProvider" },
//       "_priceText": { "ref": 41, "component": "Text" }, "_buyButton": { "ref": 42, "component": "Button" } } }
// with the button's click bound to the card: "method": "Buy".
#include <string_view>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/services/ShopProductPack.h"
#include "game/ui/ILocalizable.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class PurchaseController;
class RewardUIProvider;

class ShopPackCard : public engine::Component, public ILocalizable {
public:
    static constexpr std::string_view _boughtLocalizationId = "shop_bought";
    static constexpr std::string_view _unavailableLocalizationId = "shop_unavailable";

    // The pack this card sells, or null when the controller has none at its index.
    const ShopProductPack* pack() const;
    void Buy();
    void Refresh();
    void Localize() override { Refresh(); }

    static void Fields(engine::FieldVisitor& v, ShopPackCard& self);

protected:
    void OnEnable() override;
    void Start() override;

private:
    void OnPackCredited(const ShopProductPack&) { Refresh(); }

    PurchaseController* _purchaseController = nullptr;
    bool _consumable = true;
    int _index = 0;
    RewardUIProvider* _rewards = nullptr;
    engine::Text* _priceText = nullptr;
    engine::Button* _buyButton = nullptr;
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
