#pragma once
// The scene-file form of a Vec2 field: [x, y].
#include <nlohmann/json_fwd.hpp>

#include <string_view>

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Transform.h"

namespace engine {

template <>
struct FieldTraits<Vec2> {
    static constexpr bool kCustom = true;
    static void Read(FieldVisitor& v, std::string_view name, const nlohmann::json& j, Vec2& value);
    static void Write(FieldVisitor& v, const Vec2& value, nlohmann::json& out);
};

}  // namespace engine
