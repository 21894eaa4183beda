/*
 * Writes the coin and gem balances into their labels, shows or hides their counters, and passes
 * offers and offline revenue on to the cards and the window. In the other direction, Start
 * connects the events of the window and the cards to the methods that send the player's choices
 * on. Labels, window and cards come from the scene and may be unset; calls concerning an unset one
 * do nothing.
 */
#include "game/ui/CurrencyCountersView.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/common/AmountNotation.h"
#include "game/ui/AdOfferUIProvider.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/OfflineRevenueWindow.h"
#include "game/ui/WindowsHandler.h"

namespace game {

REGISTER_COMPONENT(CurrencyCountersView, CurrencyControllerUIProvider);

void CurrencyCountersView::Fields(engine::FieldVisitor& v, CurrencyCountersView& self) {
    v("_coinsText", self._coinsText);
    v("_gemsText", self._gemsText);
    v("_offlineRevenueWindow", self._offlineRevenueWindow);
    v("_addOfferUIProviders", self._addOfferUIProviders);
}

// The connections are kept in _subscriptions. The window and the cards are looked at only here, so
// one assigned later would not be connected.
void CurrencyCountersView::Start() {
    // The balances are written again in a notation or a language just chosen (its short words).
    _subscriptions.push_back(AmountNotation::OnNotationChanged.Connect(this, &CurrencyCountersView::ShowAmountsAgain));
    _subscriptions.push_back(
        LocalizationManager::OnLocalizationChanged.Connect(this, &CurrencyCountersView::ShowAmountsAgain));
    if (_offlineRevenueWindow) {
        _subscriptions.push_back(_offlineRevenueWindow->OnOfflineRevenueNeedsToBeDoubled.Connect(
            this, &CurrencyCountersView::SendDoubleOfflineRevenue));
        _subscriptions.push_back(
            _offlineRevenueWindow->OnNeedToCloseWindow.Connect(this, &CurrencyCountersView::CloseOfflineRevenueWindow));
    }
    for (AdOfferUIProvider* card : _addOfferUIProviders) {
        if (!card) continue;
        // The card's type is read once, now, and decides which event is followed: double_ cards
        // report a doubled income, cards of every other type an added one.
        if (card->type() == EAdOfferType::double_)
            _subscriptions.push_back(
                card->OnEnableDoubleIncome.Connect(this, &CurrencyCountersView::SendEnableDoubleIncome));
        else _subscriptions.push_back(card->OnAddIncome.Connect(this, &CurrencyCountersView::SendAddIncome));
    }
}

void CurrencyCountersView::UpdateOfflineRevenueWindow(const ScalableCurrency& amount, HoursMinutes currentTime,
                                                      HoursMinutes minTime, HoursMinutes maxTime) {
    // This only passes the figures on; switching the window's object on is left to
    // OpenOfflineRevenueWindow.
    if (_offlineRevenueWindow) _offlineRevenueWindow->Initialize(amount, currentTime, minTime, maxTime);
}

void CurrencyCountersView::OpenOfflineRevenueWindow() {
    if (!_offlineRevenueWindow) return;
    // The window is switched on before WindowsHandler is told of it.
    _offlineRevenueWindow->gameObject().SetActive(true);
    WindowsHandler::AddOpenedWindow(_offlineRevenueWindow->gameObject());
}

void CurrencyCountersView::HideOfflineRevenueWindow() {
    if (_offlineRevenueWindow) _offlineRevenueWindow->gameObject().SetActive(false);
}

AdOfferUIProvider* CurrencyCountersView::CardOf(EAdOfferType type) const {
    // The first card of the type wins, so a second one of the same type would not be popped in.
    // Empty entries in the list are skipped.
    for (AdOfferUIProvider* card : _addOfferUIProviders)
        if (card && card->type() == type) return card;
    return nullptr;
}

void CurrencyCountersView::ShowAddOffer(EAdOfferType type, float value, float time) {
    // An offer without a card of its type is silently dropped.
    if (AdOfferUIProvider* card = CardOf(type)) card->PopIn(value, time);
}

// This overload serves offers whose value is an amount of currency rather than a plain number; the
// card is chosen in the same way.
void CurrencyCountersView::ShowAddOffer(EAdOfferType type, const ScalableCurrency& value, float time) {
    if (AdOfferUIProvider* card = CardOf(type)) card->PopIn(value, time);
}

void CurrencyCountersView::ShowAmountsAgain() {
    // A label holds finished text, so a new notation or language reaches it only by formatting the
    // current balances again.
    ShowAmount(ECurrencyType::coins, coinsAmount());
    ShowAmount(ECurrencyType::gems, gemsAmount());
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
    // The label's parent is taken as the whole counter, so everything below it is switched
    // together. The two labels need different parents, or hiding one currency would hide both. A
    // label without a parent is its own counter.
    return label.parent() ? label.parent() : &label;
}

void CurrencyCountersView::SetCounterActive(ECurrencyType type, bool active) {
    engine::GameObject* counter = CounterOf(type);
    // The object is touched only on a real change, so showing a visible counter again does
    // nothing.
    if (counter && counter->activeSelf() != active) counter->SetActive(active);
}

}  // namespace game
