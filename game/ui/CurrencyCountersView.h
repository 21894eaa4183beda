#pragma once
// The coin and gem counters of the screen's top bar, the offline revenue window and the income
// offer cards. Each amount label sits inside its counter (the label's parent, with the currency
// icon), so showing or hiding a currency shows or hides the whole counter. Of the cards, the first
// of each type takes that type's offers.
//   { "type": "CurrencyCountersView", "fields": { "_coinsText": {"ref": 40, "component": "Text"},
//     "_gemsText": {"ref": 44, "component": "Text"},
//     "_offlineRevenueWindow": {"ref": 60, "component": "OfflineRevenueWindow"},
//     "_addOfferUIProviders": [{"ref": 70, "component": "AdOfferUIProvider"}] } }
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/scene/FieldVisitor.h"
#include "game/economy/CurrencyControllerUIProvider.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class AdOfferUIProvider;
class OfflineRevenueWindow;

class CurrencyCountersView : public CurrencyControllerUIProvider {
public:
    void ShowCurrencyCounter(ECurrencyType type) override;
    void HideCurrencyCounter(ECurrencyType type) override;

    void setTexts(engine::Text* coinsText, engine::Text* gemsText) {
        _coinsText = coinsText;
        _gemsText = gemsText;
    }

    void UpdateOfflineRevenueWindow(const ScalableCurrency& amount, HoursMinutes currentTime, HoursMinutes minTime,
                                    HoursMinutes maxTime) override;
    void OpenOfflineRevenueWindow() override;
    void ShowAddOffer(EAdOfferType type, float value, float time) override;
    void ShowAddOffer(EAdOfferType type, const ScalableCurrency& value, float time) override;

    OfflineRevenueWindow* offlineRevenueWindow() const { return _offlineRevenueWindow; }
    void setOfflineRevenueWindow(OfflineRevenueWindow* window) { _offlineRevenueWindow = window; }
    void setAdOfferUIProviders(std::vector<AdOfferUIProvider*> cards) { _addOfferUIProviders = std::move(cards); }

    // Writes both balances again (after the notation or the language changed).
    void ShowAmountsAgain();

    static void Fields(engine::FieldVisitor& v, CurrencyCountersView& self);

protected:
    void Start() override;
    void ShowAmount(ECurrencyType type, const ScalableCurrency& amount) override;
    void HideOfflineRevenueWindow() override;

private:
    engine::Text* TextOf(ECurrencyType type) const;
    // The counter of `type`: its label's parent (the label itself when it has none).
    engine::GameObject* CounterOf(ECurrencyType type) const;
    void SetCounterActive(ECurrencyType type, bool active);

    engine::Text* _coinsText = nullptr;
    engine::Text* _gemsText = nullptr;
    OfflineRevenueWindow* _offlineRevenueWindow = nullptr;
    std::vector<AdOfferUIProvider*> _addOfferUIProviders;
    // The first card of a type.
    AdOfferUIProvider* CardOf(EAdOfferType type) const;
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
