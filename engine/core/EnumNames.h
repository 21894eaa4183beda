#pragma once
// Names of an enumeration's values. An enumeration takes part by specialising EnumNames with
// its names in value order, values counting from 0:
//   template <> struct engine::EnumNames<ImageType> {
//       static constexpr std::array<std::string_view, 3> kNames{"simple", "sliced", "filled"};
//   };
// JSON reads such a value by name or number (JsonEnumIndex); scene fields write it by name
// (engine/ui/EnumField.h), unless the specialisation also says
//   static constexpr bool kFieldsAsNumbers = true;
// for an enumeration that scene files have always held as numbers.
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E>
struct EnumNames;

template <class E>
concept HasEnumNames = std::is_enum_v<E> && requires {
    EnumNames<E>::kNames;
};

template <HasEnumNames E>
inline constexpr std::size_t kEnumCount = EnumNames<E>::kNames.size();

// The value's name; "" for a value outside the enumeration.
template <HasEnumNames E>
constexpr std::string_view EnumName(E value) {
    const auto index = static_cast<std::size_t>(value);
    return index < kEnumCount<E> ? EnumNames<E>::kNames[index] : std::string_view{};
}

// The value with exactly this name, or nothing.
template <HasEnumNames E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (std::size_t i = 0; i < kEnumCount<E>; ++i)
        if (EnumNames<E>::kNames[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

// The value with this number, or nothing for a number outside the enumeration.
template <HasEnumNames E>
constexpr std::optional<E> EnumFromIndex(long long index) {
    if (index < 0 || index >= static_cast<long long>(kEnumCount<E>)) return std::nullopt;
    return static_cast<E>(index);
}

}  // namespace engine
