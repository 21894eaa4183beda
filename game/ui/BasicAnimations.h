#pragma once
// Curve-driven scale and fade animations run as routines of one owner component: stopping all
// routines of the owner (or switching it off) stops its animations where they are.
//   BasicAnimations anim(*this);
//   anim.AnimateScale(gem->transform(), _gemCurve, false, 1.0f);
//   anim.AnimateAlpha(*gemImage, _gemCurve, false);
// Each frame the animation takes the curve at the time run so far and moves on by the frame's
// duration; once past the curve's last key it sets the last key's value. A curve whose last
// key is at time 0 sets that value at once. The targets must live as long as the animation
// runs: they are the owner's own object or objects below it.
#include "engine/animation/AnimationCurve.h"
#include "engine/routine/Routine.h"

namespace engine {
class Component;
struct Transform;
}  // namespace engine

namespace game {

class BasicAnimations {
public:
    static constexpr const char* kInconsistentTarget = "Object type is inconsistent.";

    explicit BasicAnimations(engine::Component& owner) : _mb(&owner) {}

    engine::Component& owner() const { return *_mb; }

    // Scales (s, s, 1) with s = curve × multiplier while it runs, (v, v, v) with the last key's
    // value at the end. Empty handle when it ended at once or the owner cannot run routines.
    engine::RoutineHandle AnimateScale(engine::Transform& transform, const engine::AnimationCurve& curve,
                                       bool flipCurve, float multiplier);
    // Fades the alpha of an interface graphic (image, label) or a sprite renderer, keeping
    // its red, green and blue. Any other target throws std::invalid_argument with
    // kInconsistentTarget.
    engine::RoutineHandle AnimateAlpha(engine::Component& target, const engine::AnimationCurve& curve, bool flipCurve);

    // The same values played backwards over the same span: keys in reverse order, each keeping
    // its value; the first and last times stay, and the gaps between keys come in reverse
    // order. A curve from 0 to 1 becomes a curve from 1 to 0. Each key's slopes are turned
    // round with it (in and out swapped and negated, weights swapped), so that between the
    // keys too the values are the original's backwards rather than overshooting them.
    static engine::AnimationCurve FlipCurve(const engine::AnimationCurve& curve);

private:
    engine::Component* _mb;
};

}  // namespace game
