/*
 * Names a tip's currency and amount as fields for the field visitor.
 */
#include "game/core/orders/TipCurrency.h"

#include "game/common/ScalableCurrencyFieldTraits.h"

namespace game {

void TipCurrency::Fields(engine::FieldVisitor& v, TipCurrency& self) {
    v("type", self.type);
    v("amount", self.amount);
}

}  // namespace game
