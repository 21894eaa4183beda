#pragma once
// Everybody who walks in the restaurant: chefs and waiters (AbstractWorker) and customers
// (AbstractClient). A character walks the walk graph one point per target on the fixed step,
// keeps the name of the animation it should play in step with what it does, places itself in
// depth against the nearest sortable of its layer while it moves, and raises OnPathEndReached at
// the end of a walk. What to do next is decided by the subclasses.
//
// Animation names are joined with '_': standing "{idle}" or "{idle}_{modifier}", working
// "{interact}_{angle}[_{modifier}]", walking up "{up}" (never with the modifier), walking down
// "{down}[_{modifier}]". The modifier is a suffix such as the item a customer holds. The names
// play looping on track 0 of the character's skeleton (_skeleton); setting the name that is
// already playing leaves that animation running, which the walking step relies on since it
// sets the name on every step. Without a skeleton the name is only recorded.
//
// Scene fields: "_graphBuilder" (GraphBuilder), "_zSorter" (ZSorter), "_movingSpeed" (world
// units per second, default 1), "_skeleton" (SkeletonAnimation), "_idleAnimationName",
// "_interactAnimationName", "_upAngleAnimationName", "_downAngleAnimationName",
// "_animationModifier"; the points to stand on come from BaseObject ("_connectedWayPoints",
// the first is where the character starts).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/FieldVisitor.h"
#include "game/world/BaseObject.h"
#include "game/world/IRuntimeLayerSortable.h"

namespace engine {
class SkeletonAnimation;
}

namespace game {

class GraphBuilder;
class WayPoint;
class ZSorter;

class BaseCharacter : public BaseObject, public IRuntimeLayerSortable {
public:
    // The end of the current walk; the argument is the point the character now stands on.
    engine::Event<WayPoint*> OnPathEndReached;

    // The point the character stands on or last passed.
    WayPoint* currentWayPoint() const { return _currentWayPoint; }
    // Records the point without moving (a copy that keeps the position of its original).
    void setCurrentWayPoint(WayPoint* wayPoint) { _currentWayPoint = wayPoint; }
    ZSorter* zSorter() const override { return _zSorter; }
    void setZSorter(ZSorter* sorter) override { _zSorter = sorter; }

    // World units per second.
    float movingSpeed() const { return _movingSpeed; }
    void SetMovingSpeed(float newSpeed) { _movingSpeed = newSpeed; }
    void MultiplyMovingSpeed(float multiplier) { _movingSpeed *= multiplier; }

    // True from a walk's start until its end (or until a walk with no way there replaces it).
    bool walking() const { return _walking; }
    // The suffix of the idle, working and downward animations; empty for none.
    const std::string& animationModifier() const { return _animationModifier; }
    void setAnimationModifier(std::string animationModifier) { _animationModifier = std::move(animationModifier); }
    engine::SkeletonAnimation* skeleton() const { return _skeleton; }
    // The animation most recently asked for.
    const std::string& currentAnimation() const { return _currentAnimation; }

    // Moves at once to the point's x and y, keeping the own depth, and stands on it.
    void SetPosition(WayPoint* wayPoint);
    // Starts walking to `wayPoint` along the walk graph. With `toEnd` false the walk stops one
    // point short (beside a station rather than on its point). A target that cannot be reached
    // leaves the character standing, and no end of walk follows.
    virtual void GoTo(WayPoint* wayPoint, bool toEnd);
    void ResetAnimationModifier() { _animationModifier.clear(); }
    // With a non-empty modifier it becomes the current modifier; an empty one keeps the current.
    void SetIdleAnimation(const std::string& animationModifier = {});
    void SetInteractAnimation(const std::string& angle, const std::string& animationModifier = {});
    // Wears a skin drawn uniformly from the skeleton's skins, never the first (the default one).
    // The list of skins is read once, on first use.
    void SetRandomSkeletonSkin();

    // One depth step: in front of the nearest sortable of the own layer when standing lower on
    // the screen, behind it otherwise.
    virtual void SortRuntime();
    // The sortable of the own layer whose foot line is nearest to the own one (but not within
    // 0.01 of it), starting from the first other entry of the sorter's list; none when that
    // search ends on another layer or there is no sorter.
    ZSortable* FindClosest() const;

    static void Fields(engine::FieldVisitor& v, BaseCharacter& self);

protected:
    void Start() override;
    void FixedUpdate() override;
    // Plays the name looping on the skeleton (kept running when it already plays).
    virtual void PlayAnimation(const std::string& animationName);

private:
    void MoveAlongPath();
    // FindClosest for the own foot line `own`; also hands back the foot line of the one found.
    ZSortable* FindClosest(float own, float& closestFootLine) const;
    static std::string WithModifier(const std::string& base, const std::string& animationModifier);

    GraphBuilder* _graphBuilder = nullptr;
    WayPoint* _currentWayPoint = nullptr;
    ZSorter* _zSorter = nullptr;
    float _movingSpeed = 1.0f;
    engine::SkeletonAnimation* _skeleton = nullptr;
    std::string _idleAnimationName;
    std::string _interactAnimationName;
    std::string _upAngleAnimationName;
    std::string _downAngleAnimationName;
    std::string _animationModifier;  // empty: none
    // The skeleton's skin names, read on first use.
    std::optional<std::vector<std::string>> _skins;
    // The points still to walk, the next one first; none after a walk without a way there.
    std::optional<std::vector<WayPoint*>> _currentPath = std::vector<WayPoint*>{};
    // The walking step runs on the fixed step while this is set.
    bool _walking = false;
    std::string _currentAnimation;
};

}  // namespace game
