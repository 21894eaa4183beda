/*
 * Reads and writes a Vec3 field as a list of exactly three numbers; unlike a transform's position
 * or scale, a two-number list is refused.
 */
#include "engine/scene/Vec3Field.h"

#include "engine/scene/FieldVisitorJson.h"

namespace engine {

void FieldTraits<Vec3>::Read(FieldVisitor& v, std::string_view name, const nlohmann::json& j, Vec3& value) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        v.Fail(name, "expected three numbers [x, y, z]");
    value = Vec3{v.As<float>(name, j[0]), v.As<float>(name, j[1]), v.As<float>(name, j[2])};
}

void FieldTraits<Vec3>::Write(FieldVisitor&, const Vec3& value, nlohmann::json& out) {
    // z is written even when 0, since Read needs it.
    out = {FieldVisitor::ShortestDouble(value.x), FieldVisitor::ShortestDouble(value.y),
           FieldVisitor::ShortestDouble(value.z)};
}

}  // namespace engine
