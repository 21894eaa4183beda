#pragma once
// The interface languages. A value is also the index of the language's text in every entry of
// the localisation table, so the order never changes.
#include <array>
#include <optional>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace game {

enum class ELocalization : int {
    en = 0,
    ru = 1,
};

// The names of the values in value order (the enumeration's name table). They are also the
// localisation ids of the languages' own names, which the settings window shows in its
// language choice.
inline constexpr std::array<std::string_view, 2> kLanguageLocalizationIds = {"en", "ru"};

}  // namespace game

namespace engine {
template <>
struct EnumNames<game::ELocalization> {
    static constexpr const auto& kNames = game::kLanguageLocalizationIds;
};
}  // namespace engine

namespace game {

inline constexpr int kLocalizationCount = static_cast<int>(engine::kEnumCount<ELocalization>);

// The language with this value, or nothing for a number outside the enumeration.
inline std::optional<ELocalization> LocalizationFromInt(int value) {
    return engine::EnumFromIndex<ELocalization>(value);
}

inline std::string_view ToString(ELocalization language) { return engine::EnumName(language); }

}  // namespace game
