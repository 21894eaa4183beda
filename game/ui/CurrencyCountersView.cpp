#include "game/ui/CurrencyCountersView.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

REGISTER_COMPONENT(CurrencyCountersView, CurrencyControllerUIProvider);

void CurrencyCountersView::Fields(engine::FieldVisitor& v, CurrencyCountersView& self) {
    v("_coinsText", self._coinsText);
    v("_gemsText", self._gemsText);
}

void CurrencyCountersView::ShowCurrencyCounter(ECurrencyType type) { SetCounterActive(type, true); }

void CurrencyCountersView::HideCurrencyCounter(ECurrencyType type) { SetCounterActive(type, false); }

void CurrencyCountersView::ShowAmount(ECurrencyType type, const ScalableCurrency& amount) {
    if (engine::Text* text = TextOf(type)) text->setText(amount.ToDisplayString());
}

engine::Text* CurrencyCountersView::TextOf(ECurrencyType type) const {
    // Gems have their own counter; every other currency shows on the coins counter.
    return type == ECurrencyType::gems ? _gemsText : _coinsText;
}

engine::GameObject* CurrencyCountersView::CounterOf(ECurrencyType type) const {
    engine::Text* text = TextOf(type);
    if (!text) return nullptr;
    engine::GameObject& label = text->gameObject();
    return label.parent() ? label.parent() : &label;
}

void CurrencyCountersView::SetCounterActive(ECurrencyType type, bool active) {
    engine::GameObject* counter = CounterOf(type);
    if (counter && counter->activeSelf() != active) counter->SetActive(active);
}

}  // namespace game
