/*
 * Keeps the last coin and gem amounts it was given and passes each to the concrete view's
 * ShowAmount. The offline revenue window is filled before it opens and hidden before its closing
 * event is raised. On destruction, the CurrencyController objects it finds are told to release
 * this provider.
 */
#include "game/economy/CurrencyControllerUIProvider.h"

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/economy/CurrencyController.h"

namespace game {

REGISTER_COMPONENT(CurrencyControllerUIProvider, engine::Component);

void CurrencyControllerUIProvider::setCoinsAmount(const ScalableCurrency& amount) {
    // Stored first, so a ShowAmount override that reads coinsAmount() already sees the new value.
    _coinsAmount = amount;
    ShowAmount(ECurrencyType::coins, amount);
}

void CurrencyControllerUIProvider::setGemsAmount(const ScalableCurrency& amount) {
    _gemsAmount = amount;
    ShowAmount(ECurrencyType::gems, amount);
}

void CurrencyControllerUIProvider::UpdateAndOpenOfflineRevenueWindow(const ScalableCurrency& amount,
                                                                     HoursMinutes currentTime, HoursMinutes minTime,
                                                                     HoursMinutes maxTime) {
    UpdateOfflineRevenueWindow(amount, currentTime, minTime, maxTime);
    OpenOfflineRevenueWindow();
}

void CurrencyControllerUIProvider::CloseOfflineRevenueWindow() {
    HideOfflineRevenueWindow();
    OnNeedToPutOfflineRevenue.Invoke();
}

void CurrencyControllerUIProvider::OnDestroy() {
    for (CurrencyController* controller : engine().FindObjectsOfType<CurrencyController>(true))
        controller->ReleaseUIProvider(this);
}

}  // namespace game
