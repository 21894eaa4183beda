/*
 * Builds 2D affine matrices from transform parts or from a scene object, inverts them, and reads
 * rotation and scale back out. The decomposition puts any mirroring into the y scale, so ScaleX is
 * never negative.
 */
#include "engine/scene/Affine2D.h"

#include <cmath>
#include <numbers>

#include "engine/scene/GameObject.h"

namespace engine {

Affine2D Affine2D::FromTransform(float x, float y, float rotationDegrees, float scaleX, float scaleY) {
    const float r = rotationDegrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    // For example, 90 degrees with scales 2 and 3 gives columns of about (0, 2) and (-3, 0).
    return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

Affine2D Affine2D::WorldOf(const GameObject& object) {
    // Built from mapped points, so it follows however the object composes its parents.
    const Vec3 origin = object.TransformPoint({0.0f, 0.0f, 0.0f});
    // Subtracting the mapped origin removes the translation and leaves the axis.
    const Vec3 ex = object.TransformPoint({1.0f, 0.0f, 0.0f}) - origin;
    const Vec3 ey = object.TransformPoint({0.0f, 1.0f, 0.0f}) - origin;
    return {ex.x, ex.y, ey.x, ey.y, origin.x, origin.y};
}

std::optional<Affine2D> Affine2D::Inverse() const {
    const float det = Determinant();
    if (det == 0.0f || !std::isfinite(det)) return std::nullopt;
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is undone through the inverted axes: scale 2 with tx 6 gives 0.5 and -3.
    return Affine2D{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

float Affine2D::RotationDegrees() const { return std::atan2(b, a) * 180.0f / std::numbers::pi_v<float>; }

float Affine2D::ScaleX() const { return std::hypot(a, b); }

float Affine2D::ScaleY() const {
    const float sx = ScaleX();
    // Scales 2 and -3 give determinant -6, and -6 / 2 restores -3. With a zero x axis the length
    // is used, which loses the sign.
    return sx == 0.0f ? std::hypot(c, d) : Determinant() / sx;
}

}  // namespace engine
