#pragma once
// Local placement of an object relative to its parent: position (z is the draw depth, smaller
// is nearer), rotation about the view axis in degrees, and scale.
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f, y = 0.0f;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3, Vec3) = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    // Moves from `current` towards `target` by at most `maxDistance`, never overshooting.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
        Vec3 d = target - current;
        float len = d.Length();
        if (len <= maxDistance || len == 0.0f) return target;
        return current + d * (maxDistance / len);
    }
};

struct Transform {
    Vec3 localPosition;
    float localRotation = 0.0f;  // degrees, counter-clockwise
    Vec3 localScale{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
