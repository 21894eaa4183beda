#pragma once
// Enumerations of the interface toolkit are written in scene files by name
// ("_type": "filled"); a number (the value's index) is accepted too. An enumeration takes
// part by specialising EnumNames with its names in value order, values counting from 0
// (read by JsonEnumIndex, as the configuration reads its enumerations):
//   template <> struct EnumNames<ImageType> {
//       static constexpr std::array<std::string_view, 3> kNames{"simple", "sliced", "filled"};
//   };
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/JsonRead.h"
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
        try {
            value = static_cast<E>(JsonEnumIndex(j, EnumNames<E>::kNames));
        } catch (const JsonValueError& e) {
            v.Fail(name, e.what());
        }
    }

    static nlohmann::json Write(FieldVisitor&, const E& value) {
        const auto i = static_cast<std::size_t>(value);
        const auto& names = EnumNames<E>::kNames;
        return i < names.size() ? nlohmann::json(std::string(names[i])) : nlohmann::json(static_cast<long long>(i));
    }
};

}  // namespace engine
