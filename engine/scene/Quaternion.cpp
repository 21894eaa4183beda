#include "engine/scene/Quaternion.h"

#include <numbers>

namespace engine {

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
}  // namespace

Quaternion Quaternion::AxisAngle(Vec3 axis, float degrees) {
    const double length = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    if (length == 0.0) return Identity();
    const double half = degrees * kDegToRad * 0.5;
    const double s = std::sin(half) / length;
    return {float(std::cos(half)), float(axis.x * s), float(axis.y * s), float(axis.z * s)};
}

Quaternion Quaternion::FromEuler(Vec3 degrees) {
    // z first, then x, then y: the later turn stands on the left.
    return AxisAngle({0.0f, 1.0f, 0.0f}, degrees.y) * AxisAngle({1.0f, 0.0f, 0.0f}, degrees.x) *
           AxisAngle({0.0f, 0.0f, 1.0f}, degrees.z);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The turn between them is conj(a) * b; its vector part stays precise for tiny angles,
    // where an arc cosine of the dot product would not.
    const Quaternion r = Quaternion{a.w, -a.x, -a.y, -a.z} * b;
    const double s = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
    return float(2.0 * std::atan2(s, std::abs(double(r.w))) * kRadToDeg);
}

Quaternion Quaternion::Normalized() const {
    const double length = std::sqrt(double(w) * w + double(x) * x + double(y) * y + double(z) * z);
    if (length == 0.0) return Identity();
    return {float(w / length), float(x / length), float(y / length), float(z / length)};
}

Vec3 Quaternion::Rotate(Vec3 v) const {
    // v' = v + 2w (u × v) + 2 u × (u × v), with u the vector part.
    const Vec3 u{x, y, z};
    auto cross = [](Vec3 p, Vec3 q) {
        return Vec3{p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
    };
    const Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

Quaternion::Flat Quaternion::Flatten() const {
    Flat flat;
    // The twist about the view axis: the (w, z) part of the quaternion. Zero when the whole
    // turn lies in the screen plane's axes (half a turn about x or y).
    double twist = 0.0;
    if (w != 0.0f || z != 0.0f) twist = 2.0 * std::atan2(double(z), double(w));
    if (twist > std::numbers::pi) twist -= 2.0 * std::numbers::pi;
    if (twist <= -std::numbers::pi) twist += 2.0 * std::numbers::pi;
    flat.rotation = float(twist * kRadToDeg);

    // Where the object's own x and y axes land on the screen, with the twist taken back out.
    const Vec3 ex = Rotate({1.0f, 0.0f, 0.0f});
    const Vec3 ey = Rotate({0.0f, 1.0f, 0.0f});
    const double c = std::cos(twist), s = std::sin(twist);
    flat.scaleX = float(c * ex.x + s * ex.y);
    flat.scaleY = float(-s * ey.x + c * ey.y);
    return flat;
}

}  // namespace engine
