#pragma once
// What code that handles the JSON of a field itself needs (FieldTraits, readers of nested
// values): the JSON library and the checked conversions of FieldVisitor::As.
#include <nlohmann/json.hpp>

#include <cmath>
#include <string_view>
#include <type_traits>

#include "engine/core/JsonRead.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

template <class T>
T FieldVisitor::As(std::string_view field, const nlohmann::json& j) const {
    if constexpr (std::is_floating_point_v<T>)
        if (_keepNonFinite && j.is_number_float() && !std::isfinite(j.get<double>()))
            return static_cast<T>(j.get<double>());
    try {
        return JsonAs<T>(j);
    } catch (const JsonValueError& e) {
        Fail(field, e.what());
    }
}

}  // namespace engine
