#pragma once
// Enumerations of the interface toolkit are written in scene files by name
// ("_type": "filled"); a number (the value's index) is accepted too. An enumeration takes
// part by specialising EnumNames with its names in value order, values counting from 0
// (read by JsonEnumIndex, as the configuration reads its enumerations):
//   template <> struct EnumNames<ImageType> {
//       static constexpr std::array<std::string_view, 3> kNames{"simple", "sliced", "filled"};
//   };
#include <nlohmann/json_fwd.hpp>

#include <string_view>
#include <type_traits>

#include "engine/scene/FieldVisitor.h"

namespace engine {

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::kNames; };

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
