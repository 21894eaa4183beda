#pragma once
// The kinds of growth function. Multiplication is the only one.

namespace game {

enum class EFunctionType : int {
    MULF = 0,
};

}  // namespace game
