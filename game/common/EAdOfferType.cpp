/*
 * Maps an offer type to its fixed lowercase name.
 */
#include "game/common/EAdOfferType.h"

namespace game {

std::string_view ToString(EAdOfferType type) {
    switch (type) {
        case EAdOfferType::double_: return "double";
        case EAdOfferType::amount: return "amount";
    }
    // Reached when a cast number matches neither enumerator.
    return {};
}

}  // namespace game
