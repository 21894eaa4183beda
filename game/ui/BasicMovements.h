#pragma once
// Simple movement of an object, one step per frame: it rotates (freely, or swinging between
// two limits), or it moves towards a target point and stops there.
//
// Rotation: the object keeps its full orientation as a quaternion, starting from its
// transform's rotation about the view axis, and turns it by `_speed` degrees per frame about
// `axis`, in its own space. The flat transform shows it (engine::Quaternion::Flatten): the
// twist about z is localRotation; a turn about y shows as localScale.x × cos(angle) and a turn
// about x as localScale.y × cos(angle), as a coin or card spinning about that axis looks from
// the front. The scales are relative to the scale the object had when the rotation was first chosen.
//
// With limits (`_leftConstraint`, `_rightConstraint`, Euler angles in degrees; both zero means
// none) it turns towards the left limit while its sign is +1 (`direction` left) and towards
// the right one while it is -1, and reverses once within 0.1 degrees of the limit it turns to.
// A turn never passes the limit it heads for: the last step of a swing is shortened to land on
// it, so a speed that does not divide the swing still reverses instead of spinning on.
//
// Movement: towards `targetPoint`'s world position at `_speed` units per second, without
// overshooting; within 0.01 the step is cleared and the movement is over. It moves in the
// plane (x, y): the object keeps its own draw depth. Interface elements move in their
// canvas's units this way.
//
// Scene fields: "moveType" ("rotation" | "movePosition"), "direction" ("left" | "right"),
// "axis" ("x" | "y" | "z"), "targetPoint" (object), "_moveOnStart" (default true),
// "_speed" (default 1), "_leftConstraint", "_rightConstraint" ([x, y, z] degrees).
// Scene-callable: StartMoving, MoveImmediate.
#include <array>
#include <functional>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Quaternion.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EnumField.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class BasicMovements : public engine::Component {
public:
    enum class MoveType { rotation = 0, movePosition = 1 };
    enum class Direction { left = 0, right = 1 };
    enum class Axis { x = 0, y = 1, z = 2 };

    MoveType moveType = MoveType::rotation;
    Direction direction = Direction::left;
    Axis axis = Axis::x;
    engine::GameObject* targetPoint = nullptr;

    // Chooses the step now from the current settings (also done when enabled if
    // `_moveOnStart`). A movement without a target keeps the step it had.
    void StartMoving();
    // A new target for the movement; the step in use carries on towards it.
    void ChangeTargetRect(engine::RectTransform* target);
    // Jumps to the target's world position (in the plane), if there is a target.
    void MoveImmediate();

    // Whether a step runs every frame.
    bool isMoving() const { return static_cast<bool>(Move); }
    // +1 while turning towards the left limit, -1 towards the right one.
    float sign() const { return _sign; }
    // The full orientation the rotation keeps.
    const engine::Quaternion& orientation() const { return _orientation; }

    bool moveOnStart() const { return _moveOnStart; }
    void setMoveOnStart(bool on) { _moveOnStart = on; }
    float speed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    void setConstraints(engine::Vec3 leftDegrees, engine::Vec3 rightDegrees) {
        _leftConstraint = leftDegrees;
        _rightConstraint = rightDegrees;
    }

    static void Fields(engine::FieldVisitor& v, BasicMovements& self);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void RotateFreely();
    void RotateWithinLimits();
    void MoveTowardsTarget();
    // Turns the orientation by `degrees` about the axis, in its own space, and shows it.
    void Turn(float degrees);
    void ShowOrientation();

    bool _moveOnStart = true;
    float _speed = 1.0f;
    engine::Vec3 _leftConstraint;
    engine::Vec3 _rightConstraint;
    // The per-frame step in use; empty when nothing moves.
    std::function<void()> Move;

    float _sign = 1.0f;
    engine::Vec3 _axisVector{1.0f, 0.0f, 0.0f};
    engine::Quaternion _orientation;
    engine::Quaternion _leftLimit;
    engine::Quaternion _rightLimit;
    // The flat scale the object had when the rotation was first chosen; the tilt foreshortens it.
    engine::Vec3 _startScale{1.0f, 1.0f, 1.0f};
    bool _hasOrientation = false;
};

}  // namespace game

namespace engine {

template <>
struct EnumNames<game::BasicMovements::MoveType> {
    static constexpr std::array<std::string_view, 2> kNames{"rotation", "movePosition"};
};
template <>
struct EnumNames<game::BasicMovements::Direction> {
    static constexpr std::array<std::string_view, 2> kNames{"left", "right"};
};
template <>
struct EnumNames<game::BasicMovements::Axis> {
    static constexpr std::array<std::string_view, 3> kNames{"x", "y", "z"};
};

}  // namespace engine
