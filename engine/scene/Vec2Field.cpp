/*
 * Reads and writes a Vec2 field as a JSON list of two numbers, checking the list's shape before
 * converting either number.
 */
#include "engine/scene/Vec2Field.h"

#include "engine/scene/FieldVisitorJson.h"

namespace engine {

void FieldTraits<Vec2>::Read(FieldVisitor& v, std::string_view name, const nlohmann::json& j, Vec2& value) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        v.Fail(name, "expected two numbers [x, y]");
    value = Vec2{v.As<float>(name, j[0]), v.As<float>(name, j[1])};
}

void FieldTraits<Vec2>::Write(FieldVisitor&, const Vec2& value, nlohmann::json& out) {
    // Gives the two-number list that Read asks for.
    out = {FieldVisitor::ShortestDouble(value.x), FieldVisitor::ShortestDouble(value.y)};
}

}  // namespace engine
