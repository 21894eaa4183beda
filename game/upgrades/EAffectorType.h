#pragma once
// How a one-shot upgrade acts: `time` multiplies a speed or a duration, `price` a sale price,
// `plus` adds to a count. The names are how the upgrades table writes them and name the icons
// of a card ("Sprites/ResourceIcons/time", "..._alt").
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace game {

enum class EAffectorType : std::int32_t {
    time = 0,
    price = 1,
    plus = 2,
};

inline constexpr std::array<EAffectorType, 3> kAllAffectorTypes = {EAffectorType::time, EAffectorType::price,
                                                                   EAffectorType::plus};

// "time", "price" or "plus"; "" for a value outside the enumeration.
std::string_view ToString(EAffectorType type);

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::EAffectorType> {
    static constexpr std::array<std::string_view, 3> kNames{"time", "price", "plus"};
};
}  // namespace engine
