#pragma once
// What a one-shot upgrade acts on. The names are how the upgrades table writes them; the icons
// of a card are found by them too.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace game {

enum class EAffectorTargetType : std::int32_t {
    factory = 0,    // one station line
    factories = 1,  // every station line
    workers = 2,
    clients = 3,
};

inline constexpr std::array<EAffectorTargetType, 4> kAllAffectorTargetTypes = {
    EAffectorTargetType::factory, EAffectorTargetType::factories, EAffectorTargetType::workers,
    EAffectorTargetType::clients};

// "factory", "factories", "workers" or "clients"; "" for a value outside the enumeration.
std::string_view ToString(EAffectorTargetType type);

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::EAffectorTargetType> {
    static constexpr std::array<std::string_view, 4> kNames{"factory", "factories", "workers", "clients"};
};
}  // namespace engine
