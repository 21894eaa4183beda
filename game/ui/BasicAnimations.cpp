#include "game/ui/BasicAnimations.h"

#include <algorithm>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"

namespace game {
namespace {

// Waits out the frame: any wait longer than nothing resumes in the next frame.
constexpr float kFrameWait = 0.001f;

// The curve and the multiplier live in the routine's frame; the caller's copies may go.
engine::Routine ScaleRoutine(engine::Engine& eng, engine::Transform& transform, engine::AnimationCurve curve,
                             float multiplier) {
    const float end = curve.duration();
    for (float t = 0.0f; t < end;) {
        const float s = curve.Evaluate(t) * multiplier;
        transform.localScale = {s, s, 1.0f};
        t += eng.time().frameDeltaTime();
        co_await engine::WaitSeconds{kFrameWait};
    }
    const float v = curve.keys().back().value * multiplier;
    transform.localScale = {v, v, v};
}

// Graphic and SpriteRenderer both offer color() and setColor().
template <class Target>
engine::Routine FadeRoutine(engine::Engine& eng, Target& target, engine::AnimationCurve curve) {
    const auto setAlpha = [&target](float alpha) {
        engine::Color c = target.color();
        c.a = alpha;
        target.setColor(c);
    };
    const float end = curve.duration();
    for (float t = 0.0f; t < end;) {
        setAlpha(curve.Evaluate(t));
        t += eng.time().frameDeltaTime();
        co_await engine::NextFrame{};
    }
    setAlpha(curve.keys().back().value);
}

}  // namespace

engine::RoutineHandle BasicAnimations::AnimateScale(engine::Transform& transform, const engine::AnimationCurve& curve,
                                                    bool flipCurve, float multiplier) {
    // Without keys there is no value to animate towards.
    if (curve.empty()) return {};
    return _mb->StartRoutine(ScaleRoutine(_mb->engine(), transform, flipCurve ? FlipCurve(curve) : curve, multiplier));
}

engine::RoutineHandle BasicAnimations::AnimateAlpha(engine::Component& target, const engine::AnimationCurve& curve,
                                                    bool flipCurve) {
    auto* graphic = dynamic_cast<engine::Graphic*>(&target);
    auto* sprite = dynamic_cast<engine::SpriteRenderer*>(&target);
    if (!graphic && !sprite) throw std::invalid_argument(kInconsistentTarget);
    if (curve.empty()) return {};
    engine::AnimationCurve used = flipCurve ? FlipCurve(curve) : curve;
    if (graphic) return _mb->StartRoutine(FadeRoutine(_mb->engine(), *graphic, std::move(used)));
    return _mb->StartRoutine(FadeRoutine(_mb->engine(), *sprite, std::move(used)));
}

engine::AnimationCurve BasicAnimations::FlipCurve(const engine::AnimationCurve& curve) {
    const std::vector<engine::CurveKey>& k = curve.keys();
    const std::size_t n = k.size();
    std::vector<engine::CurveKey> flipped(n);
    for (std::size_t i = 0; i < n; ++i) {
        const engine::CurveKey& from = k[n - 1 - i];
        // Running backwards turns each slope round: what came in now goes out, downhill.
        flipped[i] =
            engine::CurveKey{from.time, from.value, -from.outTangent, -from.inTangent, from.outWeight, from.inWeight};
        if (i == 0) flipped[i].time = k[0].time;
        else if (i == n - 1) flipped[i].time = k[n - 1].time;
        // Rounding must not carry a middle key past the last one.
        else flipped[i].time = std::min(flipped[i - 1].time + (k[n - i].time - k[n - 1 - i].time), k[n - 1].time);
    }
    return engine::AnimationCurve(std::move(flipped));
}

}  // namespace game
