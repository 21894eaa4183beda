#pragma once
// The kinds of food and drink a restaurant sells. The names are also data: they name the item
// sprites and the animation a customer plays while holding the item, so they never change.
#include <array>
#include <optional>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace game {

enum class EResourceType : int {
    coffee = 0,
    hotDog = 1,
    donut = 2,
    lemonade = 3,
    sandwich = 4,
    pretzel = 5,
    soda = 6,
    bagel = 7,
    salad = 8,
};

inline constexpr std::array<EResourceType, 9> kAllResourceTypes = {
    EResourceType::coffee,   EResourceType::hotDog,   EResourceType::donut,
    EResourceType::lemonade, EResourceType::sandwich, EResourceType::pretzel,
    EResourceType::soda,     EResourceType::bagel,    EResourceType::salad};

// "coffee", "hotDog", ...; "" for a value outside the enumeration.
std::string_view ToString(EResourceType type);
// The type with exactly this name, or nothing.
std::optional<EResourceType> ResourceTypeFromName(std::string_view name);

}  // namespace game

namespace engine {
// Scene files hold the type as its number.
template <>
struct EnumNames<game::EResourceType> {
    static constexpr std::array<std::string_view, 9> kNames{"coffee",  "hotDog", "donut", "lemonade", "sandwich",
                                                            "pretzel", "soda",   "bagel", "salad"};
    static constexpr bool kFieldsAsNumbers = true;
};
}  // namespace engine
