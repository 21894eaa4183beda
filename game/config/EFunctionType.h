#pragma once
// The kinds of growth function. Multiplication is the only one.
#include <array>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace game {

enum class EFunctionType : int {
    MULF = 0,
};

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::EFunctionType> {
    static constexpr std::array<std::string_view, 1> kNames{"MULF"};
};
}  // namespace engine
