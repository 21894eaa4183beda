#pragma once
// Turns a growth function record into the function that prices and incomes grow by, one step
// per upgrade.
#include <functional>

#include "game/config/ParamFunction.h"
#include "game/common/ScalableCurrency.h"

namespace game {

class ParamFunctionFactory {
public:
    using Function = std::function<ScalableCurrency(const ScalableCurrency&)>;

    // current -> the mantissa times the factor in single precision, floored to a whole number
    // without suffix or to two decimals with one, then normalised: 150 x 1.15 = 172, 1.5a x 1.15 =
    // 1.72a (the float product lies just below 1.725), 999 x 1.15 = 1.148a. Every record is
    // multiplication; `type` is not consulted.
    static Function GetFunction(ParamFunction param);
};

}  // namespace game
