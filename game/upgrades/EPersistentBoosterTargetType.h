#pragma once
// What a persistent booster acts on. The names are how the boosters table writes them.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace game {

enum class EPersistentBoosterTargetType : std::int32_t {
    tip = 0,
    offlineRevenue = 1,
    ad = 2,
};

inline constexpr std::array<EPersistentBoosterTargetType, 3> kAllPersistentBoosterTargetTypes = {
    EPersistentBoosterTargetType::tip, EPersistentBoosterTargetType::offlineRevenue, EPersistentBoosterTargetType::ad};

// "tip", "offlineRevenue" or "ad"; "" for a value outside the enumeration.
std::string_view ToString(EPersistentBoosterTargetType type);

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::EPersistentBoosterTargetType> {
    static constexpr std::array<std::string_view, 3> kNames{"tip", "offlineRevenue", "ad"};
};
}  // namespace engine
