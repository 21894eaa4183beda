#pragma once
// The view of the currency controller: the coin and gem counters, the offline revenue window
// and the income offer cards. The controller sets the amounts, says which counters the level
// shows and hands over the window's figures and the offers; the view turns the player's answers
// into four plain events the controller listens to. The widgets are the concrete view's.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/common/EAdOfferType.h"
#include "game/common/ECurrencyType.h"
#include "game/common/HoursMinutes.h"
#include "game/common/ScalableCurrency.h"

namespace game {

class CurrencyControllerUIProvider : public engine::Component {
public:
    // The balances last shown. Setting one stores it and shows its text form.
    const ScalableCurrency& coinsAmount() const { return _coinsAmount; }
    void setCoinsAmount(const ScalableCurrency& amount);
    const ScalableCurrency& gemsAmount() const { return _gemsAmount; }
    void setGemsAmount(const ScalableCurrency& amount);

    // Show or hide the counter of a currency; a counter already in that state is left alone.
    virtual void ShowCurrencyCounter(ECurrencyType type) = 0;
    virtual void HideCurrencyCounter(ECurrencyType type) = 0;

    // The offline revenue is to be doubled.
    engine::Event<> OnOfflineRevenueNeedsToBeDoubled;
    // The offline revenue window was closed: pay the revenue.
    engine::Event<> OnNeedToPutOfflineRevenue;
    // A doubled-income offer was taken.
    engine::Event<> OnEnableDoubleIncome;
    // A lump-sum offer was taken.
    engine::Event<> OnAddIncome;

    // Fills the offline revenue window, then opens it. A view without one shows nothing and
    // leaves the revenue to be paid when the game quits.
    void UpdateAndOpenOfflineRevenueWindow(const ScalableCurrency& amount, HoursMinutes currentTime,
                                           HoursMinutes minTime, HoursMinutes maxTime);
    virtual void UpdateOfflineRevenueWindow(const ScalableCurrency& /*amount*/, HoursMinutes /*currentTime*/,
                                            HoursMinutes /*minTime*/, HoursMinutes /*maxTime*/) {}
    // Shows the window and lists it with the open windows.
    virtual void OpenOfflineRevenueWindow() {}
    // Hides the window, then raises OnNeedToPutOfflineRevenue.
    void CloseOfflineRevenueWindow();
    // Hands a doubled-income offer (`value` minutes) or a lump-sum offer (`value` coins) to the
    // first card of that type, for `time` seconds; without such a card the offer is dropped.
    virtual void ShowAddOffer(EAdOfferType /*type*/, float /*value*/, float /*time*/) {}
    virtual void ShowAddOffer(EAdOfferType /*type*/, const ScalableCurrency& /*value*/, float /*time*/) {}

    void SendDoubleOfflineRevenue() { OnOfflineRevenueNeedsToBeDoubled.Invoke(); }
    void SendEnableDoubleIncome() { OnEnableDoubleIncome.Invoke(); }
    void SendAddIncome() { OnAddIncome.Invoke(); }

protected:
    virtual void HideOfflineRevenueWindow() {}
    // The counters go with their restaurant scene; the controller, which outlives it, must
    // not keep pointing at them.
    void OnDestroy() override;
    // Puts `amount` on the counter of `type`.
    virtual void ShowAmount(ECurrencyType type, const ScalableCurrency& amount) = 0;

private:
    ScalableCurrency _coinsAmount;
    ScalableCurrency _gemsAmount;
};

}  // namespace game
