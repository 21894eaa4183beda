#pragma once
// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty (columns (a, b) and (c, d)
// are the images of the unit axes). Composition reads right to left: (parent * local) maps a
// point through `local` first.
#include <optional>

#include "engine/scene/Transform.h"

namespace engine {

class GameObject;

struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    // Translation, then rotation (degrees, counter-clockwise), then scale, as a bone or a
    // scene object places its children.
    static Affine2D FromTransform(float x, float y, float rotationDegrees, float scaleX, float scaleY);
    // An object's local space to world space (x and y; depth is separate).
    static Affine2D WorldOf(const GameObject& object);

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }
    // The inverse, or nothing when the transform collapses the plane (a zero scale).
    std::optional<Affine2D> Inverse() const;

    // Decomposition for renderers that take position, rotation and scale. A transform with
    // shear (a non-uniformly scaled parent turned against its child) cannot be decomposed
    // exactly; the affine itself is always exact.
    Vec2 Translation() const { return {tx, ty}; }
    // The angle of the transformed x axis, in degrees.
    float RotationDegrees() const;
    // The length of the transformed x axis.
    float ScaleX() const;
    // The y scale that keeps the determinant: negative for a mirrored transform.
    float ScaleY() const;

    friend Affine2D operator*(const Affine2D& m, const Affine2D& n) {
        return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
                m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
    }
    friend bool operator==(const Affine2D&, const Affine2D&) = default;
};

}  // namespace engine
