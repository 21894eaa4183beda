#pragma once
// Which quantity a persistent booster raises; with the offline-revenue target, `time` is the cap
// in hours and `amount` the revenue multiplier. The names are how the boosters table writes them.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace game {

enum class EPersistentBoosterType : std::int32_t {
    time = 0,
    amount = 1,
    gem = 2,
};

inline constexpr std::array<EPersistentBoosterType, 3> kAllPersistentBoosterTypes = {
    EPersistentBoosterType::time, EPersistentBoosterType::amount, EPersistentBoosterType::gem};

// "time", "amount" or "gem"; "" for a value outside the enumeration.
std::string_view ToString(EPersistentBoosterType type);

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::EPersistentBoosterType> {
    static constexpr std::array<std::string_view, 3> kNames{"time", "amount", "gem"};
};
}  // namespace engine
