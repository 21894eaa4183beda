#include "game/common/EResourceType.h"

namespace game {

namespace {
constexpr std::array<std::string_view, kAllResourceTypes.size()> kNames = {
    "coffee", "hotDog", "donut", "lemonade", "sandwich", "pretzel", "soda", "bagel", "salad"};
}

std::string_view ToString(EResourceType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < kNames.size() ? kNames[index] : std::string_view();
}

std::optional<EResourceType> ResourceTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return kAllResourceTypes[i];
    return std::nullopt;
}

}  // namespace game
