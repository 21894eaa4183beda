#pragma once
// The two kinds of income offer: a period of doubled coin income, or a lump sum of coins.
// The names appear in the offers' event names ("ad_offer_double") and in scene files.
#include <array>
#include <cstdint>
#include <string_view>

namespace game {

enum class EAdOfferType : std::int32_t {
    double_ = 0,  // "double"
    amount = 1,
};

// "double" or "amount"; "" for a value outside the enumeration.
std::string_view ToString(EAdOfferType type);

}  // namespace game
