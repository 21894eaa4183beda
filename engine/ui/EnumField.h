#pragma once
// Enumerations of the interface toolkit are written in scene files by name
// ("_type": "filled"); a number (the value's index) is accepted too. An enumeration takes
// part by specialising EnumNames with its names in value order, values counting from 0:
//   template <> struct EnumNames<ImageType> {
//       static constexpr std::array<std::string_view, 3> kNames{"simple", "sliced", "filled"};
//   };
#include <nlohmann/json.hpp>

#include <string>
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
        const auto& names = EnumNames<E>::kNames;
        if (j.is_string()) {
            const std::string text = j.get<std::string>();
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == text) {
                    value = static_cast<E>(i);
                    return;
                }
        } else if (j.is_number_integer()) {
            const auto i = j.get<long long>();
            if (i >= 0 && static_cast<std::size_t>(i) < names.size()) {
                value = static_cast<E>(i);
                return;
            }
        }
        v.Fail(name, "expected one of " + Choices());
    }

    static nlohmann::json Write(FieldVisitor&, const E& value) {
        const auto i = static_cast<std::size_t>(value);
        const auto& names = EnumNames<E>::kNames;
        return i < names.size() ? nlohmann::json(std::string(names[i])) : nlohmann::json(static_cast<long long>(i));
    }

    static std::string Choices() {
        std::string out;
        for (std::string_view n : EnumNames<E>::kNames) {
            if (!out.empty()) out += ", ";
            out.append("\"").append(n).append("\"");
        }
        return out;
    }
};

}  // namespace engine
