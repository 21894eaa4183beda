#include "game/config/ParamFunctionFactory.h"

#include <cmath>

namespace game {

ParamFunctionFactory::Function ParamFunctionFactory::GetFunction(ParamFunction param) {
    return [param](const ScalableCurrency& current) {
        // Every step stays in float: the rounding of the product is part of the balance.
        const float product = current.numeric() * param.factor;
        const std::string suffix = current.alphabetic();
        const float mantissa = suffix.empty() ? std::floor(product) : std::floor(product * 100.0f) / 100.0f;
        return ScalableCurrency(mantissa, suffix);
    };
}

}  // namespace game
