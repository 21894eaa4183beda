/*
 * Runs one chosen step per frame: StartMoving picks a rotation or movement step from the settings
 * and stores it in Move, and Update calls it until it is cleared. Rotation steps turn the kept
 * quaternion and then write its flat picture into the transform; the movement step works on world
 * positions and clears Move on arrival or when the target is gone. Speed and target are read
 * afresh by the steps, while type, direction, axis and limits count only from the next
 * StartMoving.
 */
#include "game/ui/BasicMovements.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Vec3Field.h"
#include "engine/ui/RectTransform.h"

namespace game {

REGISTER_COMPONENT(BasicMovements, engine::Component);

namespace {

constexpr float kLimitReachedDegrees = 0.1f;
constexpr float kArrivedDistance = 0.01f;

bool IsZero(engine::Vec3 v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// An interface element's transform follows its rectangle only once the layout has been read;
// reading it along the chain first makes the world position current and lets a position
// written into the transform be adopted by the rectangle.
engine::Vec3 SettledPosition(engine::GameObject& object) {
    for (engine::GameObject* o = &object; o; o = o->parent())
        if (const auto* rect = o->GetComponent<engine::RectTransform>()) rect->localPosition();
    return object.position();
}

}  // namespace

// The strings are the keys used in scene data and are independent of the member names, so a member
// can be renamed freely but a string cannot.
void BasicMovements::Fields(engine::FieldVisitor& v, BasicMovements& self) {
    v("moveType", self.moveType);
    v("direction", self.direction);
    v("axis", self.axis);
    v("targetPoint", self.targetPoint);
    v("_moveOnStart", self._moveOnStart);
    v("_speed", self._speed);
    v("_leftConstraint", self._leftConstraint);
    v("_rightConstraint", self._rightConstraint);
    v.method("StartMoving", &BasicMovements::StartMoving);
    v.method("MoveImmediate", &BasicMovements::MoveImmediate);
}

void BasicMovements::OnEnable() {
    if (_moveOnStart) StartMoving();
}

void BasicMovements::Update() {
    // The test is needed because calling an empty std::function throws std::bad_function_call.
    if (Move) Move();
}

void BasicMovements::StartMoving() {
    if (moveType == MoveType::movePosition) {
        if (targetPoint) Move = [this] { MoveTowardsTarget(); };
        return;
    }
    // Choosing the step again also resets the sign from the direction, even in the middle of a
    // swing back.
    _sign = direction == Direction::right ? -1.0f : 1.0f;
    switch (axis) {
        case Axis::x: _axisVector = {1.0f, 0.0f, 0.0f}; break;
        case Axis::y: _axisVector = {0.0f, 1.0f, 0.0f}; break;
        case Axis::z: _axisVector = {0.0f, 0.0f, 1.0f}; break;
    }
    _leftLimit = engine::Quaternion::FromEuler(_leftConstraint);
    _rightLimit = engine::Quaternion::FromEuler(_rightConstraint);
    // The orientation is taken from the flat transform once; choosing the step again carries
    // on from where the turning is (the transform alone no longer holds the tilt).
    if (!_hasOrientation) {
        _orientation = engine::Quaternion::AxisAngle({0.0f, 0.0f, 1.0f}, transform().localRotation);
        _startScale = transform().localScale;
        // From here on the quaternion and the start scale are the source: a rotation or x/y scale
        // written into the transform from outside is overwritten by the next turn.
        _hasOrientation = true;
    }
    // One zero limit still counts as a limit: left (0, 0, 0) with right (0, 0, -30) swings between
    // those two.
    if (IsZero(_leftConstraint) && IsZero(_rightConstraint)) Move = [this] { RotateFreely(); };
    else Move = [this] { RotateWithinLimits(); };
}

void BasicMovements::ChangeTargetRect(engine::RectTransform* target) {
    // Move is left alone, so an object at rest starts towards the new target only after
    // StartMoving.
    targetPoint = target ? &target->gameObject() : nullptr;
}

void BasicMovements::MoveImmediate() {
    if (!targetPoint) return;
    const engine::Vec3 here = SettledPosition(gameObject());
    const engine::Vec3 there = SettledPosition(*targetPoint);
    // A movement under way is not cleared here; its next step finds the target reached and ends
    // it.
    gameObject().setPosition({there.x, there.y, here.z});
}

void BasicMovements::RotateFreely() { Turn(_sign * _speed); }

void BasicMovements::RotateWithinLimits() {
    const engine::Quaternion& limit = _sign > 0.0f ? _leftLimit : _rightLimit;
    const float remaining = engine::Quaternion::Angle(_orientation, limit);
    // With a speed of 4 and 10 degrees left about the axis the frames turn by 4, 4 and 2; the next
    // one only flips the sign, and turning back begins the frame after.
    if (remaining > kLimitReachedDegrees) Turn(_sign * std::min(_speed, remaining));
    else _sign = -_sign;
}

void BasicMovements::MoveTowardsTarget() {
    if (!targetPoint) {
        Move = nullptr;
        return;
    }
    const engine::Vec3 here = SettledPosition(gameObject());
    const engine::Vec3 there = SettledPosition(*targetPoint);
    const engine::Vec3 flatHere{here.x, here.y, 0.0f};
    const engine::Vec3 flatThere{there.x, there.y, 0.0f};
    if (engine::Vec3::Distance(flatHere, flatThere) > kArrivedDistance) {
        // At 600 units per second and a frame of 0.02 seconds this goes at most 12 units. The
        // frame that lands on the target keeps the step; the following one measures the distance
        // and clears it.
        const engine::Vec3 next = engine::Vec3::MoveTowards(flatHere, flatThere, _speed * engine().time().deltaTime());
        gameObject().setPosition({next.x, next.y, here.z});
    } else {
        Move = nullptr;
    }
}

void BasicMovements::Turn(float degrees) {
    // Normalising after each turn keeps rounding errors from building up in the quaternion.
    _orientation = (_orientation * engine::Quaternion::AxisAngle(_axisVector, degrees)).Normalized();
    ShowOrientation();
}

void BasicMovements::ShowOrientation() {
    const engine::Quaternion::Flat flat = _orientation.Flatten();
    engine::Transform& t = transform();
    t.localRotation = flat.rotation;
    // The factor is applied to the start scale, not the current one, which would shrink further
    // each frame: at 60 degrees the factor is 0.5, and repeating it would give 0.5, 0.25 and so
    // on.
    t.localScale.x = _startScale.x * flat.scaleX;
    t.localScale.y = _startScale.y * flat.scaleY;
}

}  // namespace game
