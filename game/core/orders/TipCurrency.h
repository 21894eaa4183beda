#pragma once
// What a tip pays: a currency and an amount (coins in the order flow).
#include "engine/scene/FieldVisitor.h"
#include "game/common/ECurrencyType.h"
#include "game/common/ScalableCurrency.h"

namespace game {

struct TipCurrency {
    ECurrencyType type = ECurrencyType::coins;
    ScalableCurrency amount;

    // "type" (the enumeration's number) and "amount".
    static void Fields(engine::FieldVisitor& v, TipCurrency& self);
};

}  // namespace game
