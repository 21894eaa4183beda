#pragma once
// Enumerations of the interface toolkit are written in scene files by name
// ("_type": "filled"); a number (the value's index) is accepted too. An enumeration takes
// part by specialising EnumNames (engine/core/EnumNames.h) with its names in value order,
// values counting from 0 (read by JsonEnumIndex, as the configuration reads its enumerations).
#include <nlohmann/json_fwd.hpp>

#include <string_view>
#include <type_traits>

#include "engine/core/EnumNames.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

namespace detail {
template <class E>
concept FieldsAsNumbers = requires {
    requires EnumNames<E>::kFieldsAsNumbers;
};
}  // namespace detail

// Enumerations kept as numbers in scene files go on through the plain number path.
template <class E>
concept NamedEnum = HasEnumNames<E> && !detail::FieldsAsNumbers<E>;

template <NamedEnum E>
struct FieldTraits<E> {
    static constexpr bool kCustom = true;

    static void Read(FieldVisitor& v, std::string_view name, const nlohmann::json& j, E& value) {
        value = static_cast<E>(v.EnumIndex(name, j, EnumNames<E>::kNames));
    }

    static void Write(FieldVisitor&, const E& value, nlohmann::json& out) {
        FieldVisitor::WriteEnum(out, static_cast<std::size_t>(value), EnumNames<E>::kNames);
    }
};

}  // namespace engine
