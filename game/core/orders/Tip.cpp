/*
 * Shows, grows and collects a tip, switching its object on or off before telling the listeners.
 */
#include "game/core/orders/Tip.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/common/AudioEvents.h"

namespace game {

REGISTER_COMPONENT(Tip, BaseObject);

bool Tip::active() const { return gameObject().activeSelf(); }

void Tip::IncreaseValue(const ScalableCurrency& value) { _value.amount = _value.amount + value; }

void Tip::ShowTip() {
    gameObject().SetActive(true);
    OnAnyTipShowed.Invoke(this);
}

// The tip hides before OnTipPicked, so a handler that shows it again is not undone by this method.
void Tip::OnMouseClick() {
    BaseObject::OnMouseClick();
    AudioEvents::OnNeedToPlayRevenueSound.Invoke();
    gameObject().SetActive(false);
    OnTipPicked.Invoke(this);
}

}  // namespace game
