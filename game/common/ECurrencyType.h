#pragma once
// The two currencies. The names are part of the saved state ("currencies_coins").
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace game {

enum class ECurrencyType : std::int32_t {
    coins = 0,
    gems = 1,
};

inline constexpr std::array<ECurrencyType, 2> kAllCurrencyTypes = {ECurrencyType::coins, ECurrencyType::gems};

// A currency's start balance in a level's settings (also CurrencyController::SCurrency).
struct SCurrency {
    ECurrencyType type = ECurrencyType::coins;
    float amount = 0.0f;
};

// "coins" or "gems"; "" for a value outside the enumeration.
std::string_view ToString(ECurrencyType type);
// The type with exactly this name, or nothing.
std::optional<ECurrencyType> CurrencyTypeFromName(std::string_view name);

}  // namespace game

namespace engine {
// Scene files hold the type as its number.
template <>
struct EnumNames<game::ECurrencyType> {
    static constexpr std::array<std::string_view, 2> kNames{"coins", "gems"};
    static constexpr bool kFieldsAsNumbers = true;
};
}  // namespace engine
