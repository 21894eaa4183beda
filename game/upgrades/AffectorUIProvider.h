#pragma once
// One card of the upgrades window: two icons, a title, a body text, the price and a buy button.
// The upgrades handler fills it for one offered upgrade and hides it once the upgrade is bought;
// the card keeps its buy button in step with the coins and tells the handler when it is pressed.
// The texts are localised by the concrete card of the interface (Localize); this one works
// without them, so the purchases run headless.
//
// A card that overrides OnDestroy must call this class's OnDestroy: the handler must stop
// pointing at a card that goes away.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/SessionEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/common/ScalableCurrency.h"

namespace engine {
class Button;
class Text;
class UiImage;
}  // namespace engine

namespace game {

class AffectorUIProvider : public engine::Component {
public:
    // Raised by a card's buy button; the handler performs the purchase (the tutorial listens too).
    static inline engine::SessionEvent<AffectorUIProvider*> OnAnyAffectorBought;

    const std::string& id() const { return _affectorId; }
    const std::string& titleId() const { return _titleId; }
    const std::string& bodyId() const { return _bodyId; }
    const ScalableCurrency& price() const { return _priceValue; }
    // The sprites shown, "" for none.
    const std::string& iconSprite() const { return _iconSprite; }
    const std::string& subIconSprite() const { return _subIconSprite; }

    // Fills and shows the card. An empty sub-icon hides the sub-icon image.
    void Initialize(const std::string& affectorId, const std::string& titleId, const std::string& bodyId,
                    const ScalableCurrency& price, const std::string& icon, const std::string& subIcon);
    // Hides the card.
    void Deinitialize();
    bool shown() const;
    // Whether `amount` coins cover the price; the buy button follows.
    bool CheckAvaliability(const ScalableCurrency& amount);
    // Bound to the buy button.
    void BuyAffector();
    // Sets the title and the body from their ids when both are set; the interface's card does.
    virtual void Localize() {}

    static void Fields(engine::FieldVisitor& v, AffectorUIProvider& self);

protected:
    void OnDestroy() override;

    engine::Text* _title = nullptr;
    engine::Text* _body = nullptr;

private:
    friend class AffectorsHandlerTest;

    engine::UiImage* _icon = nullptr;
    engine::UiImage* _subIcon = nullptr;
    engine::Text* _price = nullptr;
    engine::Button* _buyButton = nullptr;

    std::string _affectorId;
    std::string _titleId;
    std::string _bodyId;
    ScalableCurrency _priceValue;
    std::string _iconSprite;
    std::string _subIconSprite;
};

}  // namespace game
