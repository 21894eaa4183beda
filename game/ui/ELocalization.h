#pragma once
// The interface languages. A value is also the index of the language's text in every entry of
// the localisation table, so the order never changes.
#include <array>
#include <optional>
#include <string_view>

namespace game {

enum class ELocalization : int {
    en = 0,
    ru = 1,
};

inline constexpr int kLocalizationCount = 2;

// The names of the values in value order. They are also the localisation ids of the languages'
// own names, which the settings window shows in its language choice.
inline constexpr std::array<std::string_view, kLocalizationCount> kLanguageLocalizationIds = {"en", "ru"};

// The language with this value, or nothing for a number outside the enumeration.
inline std::optional<ELocalization> LocalizationFromInt(int value) {
    if (value < 0 || value >= kLocalizationCount) return std::nullopt;
    return static_cast<ELocalization>(value);
}

inline std::string_view ToString(ELocalization language) {
    const int index = static_cast<int>(language);
    return index >= 0 && index < kLocalizationCount ? kLanguageLocalizationIds[static_cast<std::size_t>(index)]
                                                    : std::string_view{};
}

}  // namespace game
