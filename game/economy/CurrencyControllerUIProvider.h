#pragma once
// The view of the currency controller: the coin and gem counters. The controller sets the
// amounts and says which counters the level shows; the widgets are the concrete view's.
#include "engine/scene/Component.h"
#include "game/common/ECurrencyType.h"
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

protected:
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
