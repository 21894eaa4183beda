#pragma once
// A unit quaternion for orientations that turn out of the screen plane (a coin or card
// spinning about its vertical axis). Scene objects are flat: their Transform keeps a rotation
// about the view axis and an x/y scale, so a full orientation is kept as a Quaternion by its
// owner and shown through Flatten().
//
// Axes: x right, y up, z towards the viewer; positive angles turn counter-clockwise seen from
// the positive end of the axis, so a turn about z matches Transform::localRotation.
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

struct Quaternion {
    float w = 1.0f, x = 0.0f, y = 0.0f, z = 0.0f;

    static Quaternion Identity() { return {}; }
    // A turn of `degrees` about `axis` (any length but zero; a zero axis gives the identity).
    static Quaternion AxisAngle(Vec3 axis, float degrees);
    // Euler angles in degrees: a turn about z first, then about x, then about y (each about
    // the fixed axes), the order editors use for authored angles.
    static Quaternion FromEuler(Vec3 degrees);

    // `a * b` turns by `b` first, then by `a`: `orientation * turn` applies `turn` in the
    // object's own space.
    friend Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
    }
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z; }
    // The smallest turn in degrees (0..180) taking one unit quaternion to the other; q and -q
    // are the same orientation.
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Back to unit length (products drift slowly); the identity when the length is zero.
    Quaternion Normalized() const;
    Vec3 Rotate(Vec3 v) const;

    // How the orientation looks on a flat transform. The turn about the view axis (the twist
    // of a swing-twist split about z) becomes `rotation`, in degrees within (-180, 180]; what
    // is left tilts the object out of the screen and shows as foreshortening: `scaleX` is
    // cos(angle) of a turn about y and `scaleY` of a turn about x, going negative while the
    // back faces the viewer. Exact for a twist combined with a turn about one in-plane axis;
    // for tilts about both in-plane axes at once the small shear an orthographic view would
    // show is dropped.
    struct Flat {
        float rotation = 0.0f;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
    };
    Flat Flatten() const;
};

}  // namespace engine
