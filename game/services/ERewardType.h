#pragma once
// What a reward gives: coins, or gems ("diamonds").
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "game/common/ECurrencyType.h"

namespace game {

enum class ERewardType : std::int32_t {
    coins = 0,
    diamonds = 1,
};

// The balance a reward of this type is credited to.
ECurrencyType CurrencyOf(ERewardType type);

}  // namespace game

namespace engine {
// Tables write the type by name or number; scene files hold it as its number.
template <>
struct EnumNames<game::ERewardType> {
    static constexpr std::array<std::string_view, 2> kNames{"coins", "diamonds"};
    static constexpr bool kFieldsAsNumbers = true;
};
}  // namespace engine
