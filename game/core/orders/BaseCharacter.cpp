/*
 * Walks a character along the walk graph, picks the animation that fits its movement and places it
 * in depth. GoTo only stores the path and sets _walking; FixedUpdate then sorts the depth and,
 * while that flag is set, lets MoveAlongPath do one step. The point the character stands on is
 * both the start of each path search and the value reported at the end of a walk, so SetPosition,
 * setCurrentWayPoint or Start has to record one before the first GoTo. The animation modifier is
 * shared: a suffix given to one animation call stays for later idle, working and downward names
 * until it is replaced or reset.
 */
#include "game/core/orders/BaseCharacter.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/world/GraphBuilder.h"
#include "game/world/WayPoint.h"
#include "game/world/ZSorter.h"

namespace game {

REGISTER_COMPONENT(BaseCharacter, BaseObject);

namespace {
// Closer than this counts as standing on a point, and as level with another object.
constexpr float kEpsilon = 0.01f;
}  // namespace

// The strings are the names scenes use for these members, so renaming one here cuts existing
// scenes off from its member.
void BaseCharacter::Fields(engine::FieldVisitor& v, BaseCharacter& self) {
    v("_graphBuilder", self._graphBuilder);
    v("_zSorter", self._zSorter);
    v("_movingSpeed", self._movingSpeed);
    v("_skeleton", self._skeleton);
    v("_idleAnimationName", self._idleAnimationName);
    v("_interactAnimationName", self._interactAnimationName);
    v("_upAngleAnimationName", self._upAngleAnimationName);
    v("_downAngleAnimationName", self._downAngleAnimationName);
    v("_animationModifier", self._animationModifier);
}

void BaseCharacter::SetPosition(WayPoint* wayPoint) {
    if (!wayPoint) return;
    const engine::Vec3 target = wayPoint->gameObject().position();
    const engine::Vec3 own = gameObject().position();
    gameObject().setPosition({target.x, target.y, own.z});
    _currentWayPoint = wayPoint;
}

void BaseCharacter::GoTo(WayPoint* wayPoint, bool toEnd) {
    if (!_graphBuilder) {
        engine::Log::Error("Character '" + gameObject().name() +
                           "' has no walk graph (_graphBuilder); it stays where it is");
        _currentPath.reset();
        return;
    }
    // The search starts from the last point reached, even when the character is between two
    // points. No way is stored as an absent path, not as an empty one; a walk already going then
    // ends on the next step, idle and without OnPathEndReached.
    _currentPath = _graphBuilder->FindPath(_currentWayPoint, wayPoint);
    if (!_currentPath) return;
    if (_currentPath->size() == 1 && !toEnd) return;
    // Towards the point the character stands on the path is empty: the walk ends at once.
    if (!toEnd && !_currentPath->empty()) _currentPath->pop_back();
    _walking = true;
}

// Each step does one thing: it takes a reached point off the path, moves towards the next point,
// or ends the walk. Walking on a level counts as downward, because only a target higher up selects
// the upward animation.
void BaseCharacter::MoveAlongPath() {
    if (_currentPath && !_currentPath->empty()) {
        WayPoint* target = _currentPath->front();
        const engine::Vec3 own = gameObject().position();
        const engine::Vec3 to = target->gameObject().position();
        const float dx = to.x - own.x;
        const float dy = to.y - own.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance <= kEpsilon) {
            // One point per step, also when several points coincide.
            _currentWayPoint = target;
            _currentPath->erase(_currentPath->begin());
            return;
        }
        // The names as they are, without a copy on every step when there is nothing to join.
        if (own.y < to.y) PlayAnimation(_upAngleAnimationName);
        else if (_animationModifier.empty()) PlayAnimation(_downAngleAnimationName);
        else PlayAnimation(WithModifier(_downAngleAnimationName, _animationModifier));
        // At speed 2 and a fixed step of 0.02 s the step is 0.04; towards a point 3 right and 4
        // up, 5 away, it adds 0.024 to x and 0.032 to y.
        const float step = _movingSpeed * engine().time().fixedDeltaTime();
        // Landing exactly on the point prevents overshooting and swinging around it. The point
        // itself is taken off the path on the following step, when the distance is 0.
        if (step >= distance) {
            gameObject().setPosition({to.x, to.y, own.z});
        } else {
            gameObject().setPosition({own.x + dx / distance * step, own.y + dy / distance * step, own.z});
        }
        return;
    }
    SetIdleAnimation();
    // Cleared before the event, so that a listener may start the next walk with GoTo; clearing it
    // afterwards would stop that new walk.
    _walking = false;
    if (_currentPath) OnPathEndReached.Invoke(_currentWayPoint);
}

std::string BaseCharacter::WithModifier(const std::string& base, const std::string& animationModifier) {
    return animationModifier.empty() ? base : base + "_" + animationModifier;
}

void BaseCharacter::SetIdleAnimation(const std::string& animationModifier) {
    if (!animationModifier.empty()) _animationModifier = animationModifier;
    PlayAnimation(WithModifier(_idleAnimationName, _animationModifier));
}

void BaseCharacter::SetInteractAnimation(const std::string& angle, const std::string& animationModifier) {
    if (!animationModifier.empty()) _animationModifier = animationModifier;
    PlayAnimation(WithModifier(_interactAnimationName + "_" + angle, _animationModifier));
}

void BaseCharacter::PlayAnimation(const std::string& animationName) {
    _currentAnimation = animationName;
    if (!_skeleton) return;
    // Characters loop all their animations: standing, walking and working last until replaced.
    _skeleton->setLoop(true);
    _skeleton->SetAnimationName(animationName);
}

void BaseCharacter::SetRandomSkeletonSkin() {
    if (!_skeleton) {
        engine::Log::Warning("Character '" + gameObject().name() + "' has no skeleton (_skeleton) to wear a skin");
        return;
    }
    // The optional tells "not read yet" from "read and empty", so a skeleton without skins is not
    // read again.
    if (!_skins) {
        _skins.emplace();
        for (const engine::Skin& skin : _skeleton->skins()) _skins->push_back(skin.name());
    }
    // The first skin is the default look and is never chosen.
    if (_skins->size() < 2) {
        engine::Log::Warning("Character '" + gameObject().name() +
                             "': its skeleton has no skin besides the default one");
        return;
    }
    // The upper end is exclusive: with 4 skins the index is 1, 2 or 3.
    const int index = engine().random().Range(1, static_cast<int>(_skins->size()));
    _skeleton->SetSkin((*_skins)[static_cast<std::size_t>(index)]);
}

ZSortable* BaseCharacter::FindClosest() const {
    float closestFootLine = 0.0f;
    return FindClosest(footLine(), closestFootLine);
}

ZSortable* BaseCharacter::FindClosest(float own, float& closestFootLine) const {
    return _zSorter ? _zSorter->FindClosest(*this, own, closestFootLine) : nullptr;
}

void BaseCharacter::SortRuntime() {
    if (!_zSorter) return;
    const float own = footLine();
    float closestFootLine = 0.0f;
    ZSortable* closest = FindClosest(own, closestFootLine);
    if (!closest) return;
    // A character at 1.0 beside one at 1.5 with depth 5 gets d = -0.5 and depth 4.99, in front of
    // it. Foot lines closer than kEpsilon leave the depth alone, so neighbours on a level do not
    // keep swapping.
    const float d = own - closestFootLine;
    if (std::fabs(d) < kEpsilon) return;
    const engine::Vec3 position = gameObject().position();
    const float z = closest->gameObject().position().z + (d < 0.0f ? -kEpsilon : kEpsilon);
    gameObject().setPosition({position.x, position.y, z});
}

void BaseCharacter::Start() {
    // A character put on a point before it started (a hired copy at the spawn point) stays there.
    if (!_currentWayPoint && !connectedWayPoints().empty()) _currentWayPoint = connectedWayPoints().front();
}

void BaseCharacter::FixedUpdate() {
    // Runs while standing too, since others may walk past.
    SortRuntime();
    if (_walking) MoveAlongPath();
}

}  // namespace game
