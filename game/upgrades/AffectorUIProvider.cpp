/*
 * Holds what one upgrade card shows and passes its button press on as a static event. Initialize
 * fills the card, CheckAvaliability sets the button for a given amount, and BuyAffector raises the
 * event with the card itself, whose id tells the listener which upgrade is meant. No coins are
 * touched here.
 */
#include "game/upgrades/AffectorUIProvider.h"

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/upgrades/AffectorsHandler.h"

namespace game {

REGISTER_COMPONENT(AffectorUIProvider, engine::Component);

void AffectorUIProvider::Fields(engine::FieldVisitor& v, AffectorUIProvider& self) {
    v("_icon", self._icon);
    v("_subIcon", self._subIcon);
    v("_title", self._title);
    v("_body", self._body);
    v("_price", self._price);
    v("_buyButton", self._buyButton);
    v.method("BuyAffector", &AffectorUIProvider::BuyAffector);
}

void AffectorUIProvider::Initialize(const std::string& affectorId, const std::string& titleId,
                                    const std::string& bodyId, const ScalableCurrency& price, const std::string& icon,
                                    const std::string& subIcon) {
    _affectorId = affectorId;
    _titleId = titleId;
    _bodyId = bodyId;
    _priceValue = price;
    _iconSprite = icon;
    _subIconSprite = subIcon;
    // Each widget is optional; the values stored above answer the getters even on a card without
    // any.
    if (_price) _price->setText(price.ToString());
    if (_icon) _icon->setSprite(icon);
    if (_subIcon) {
        if (!subIcon.empty()) _subIcon->setSprite(subIcon);
        _subIcon->gameObject().SetActive(!subIcon.empty());
    }
    gameObject().SetActive(true);
    // Comes after the ids are stored, since an override reads them.
    Localize();
}

void AffectorUIProvider::Deinitialize() { gameObject().SetActive(false); }

bool AffectorUIProvider::shown() const { return gameObject().activeSelf(); }

bool AffectorUIProvider::CheckAvaliability(const ScalableCurrency& amount) {
    // An amount equal to the price is enough, the same bound that AffectorsHandler::ApplyAffector
    // uses.
    const bool avaliable = amount >= _priceValue;
    if (_buyButton) _buyButton->setInteractable(avaliable);
    return avaliable;
}

void AffectorUIProvider::BuyAffector() { OnAnyAffectorBought.Invoke(this); }

void AffectorUIProvider::OnDestroy() {
    // Makes each handler found forget this card, so its later loops do not reach a destroyed
    // object.
    for (AffectorsHandler* handler : engine().FindObjectsOfType<AffectorsHandler>(true))
        handler->ReleaseUIProvider(this);
}

}  // namespace game
