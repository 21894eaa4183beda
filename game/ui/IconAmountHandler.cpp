/*
 * Fills one icon slot with a sprite and a count. Set treats the two widgets separately, so a
 * missing image is logged and the count is still updated.
 */
#include "game/ui/IconAmountHandler.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {

REGISTER_COMPONENT(IconAmountHandler, engine::Component);

void IconAmountHandler::Fields(engine::FieldVisitor& v, IconAmountHandler& self) {
    v("_icon", self._icon);
    v("_amountText", self._amountText);
}

void IconAmountHandler::Set(const std::string& spritePath, int amount) {
    if (_icon) _icon->setSprite(spritePath);
    else
        engine::Log::Warning("IconAmountHandler on '" + gameObject().name() + "' has no image (_icon) for '" +
                             spritePath + "'");
    // Must return before AmountHolder, which dereferences the label without a check.
    if (!_amountText) {
        engine::Log::Warning("IconAmountHandler on '" + gameObject().name() + "' has no label (_amountText)");
        return;
    }
    // Only negative amounts hide the badge; 0 is shown as "0".
    if (amount < 0) {
        AmountHolder().SetActive(false);
        return;
    }
    _amountText->setText(std::to_string(amount));
    // An earlier negative amount may have hidden the badge, so it is switched on each time.
    AmountHolder().SetActive(true);
}

engine::GameObject& IconAmountHandler::AmountHolder() const {
    engine::GameObject& label = _amountText->gameObject();
    return label.parent() ? *label.parent() : label;
}

}  // namespace game
