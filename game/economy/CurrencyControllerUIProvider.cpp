#include "game/economy/CurrencyControllerUIProvider.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(CurrencyControllerUIProvider, engine::Component);

void CurrencyControllerUIProvider::setCoinsAmount(const ScalableCurrency& amount) {
    _coinsAmount = amount;
    ShowAmount(ECurrencyType::coins, amount);
}

void CurrencyControllerUIProvider::setGemsAmount(const ScalableCurrency& amount) {
    _gemsAmount = amount;
    ShowAmount(ECurrencyType::gems, amount);
}

}  // namespace game
