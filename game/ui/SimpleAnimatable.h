#pragma once
// A set of scale curves for an object's own scale, played by index from authored actions:
//   { "type": "SimpleAnimatable", "fields": { "_curves": [ { "keys": [[0, 0], [0.3, 1.1], [0.4, 1]] } ] } }
//   "performOnStateEnter": [ { "target": {"ref": 5}, "component": "SimpleAnimatable", "method": "AnimateScale",
//   "argument": 0 } ]
#include <optional>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/ui/BasicAnimations.h"

namespace game {

class SimpleAnimatable : public engine::Component {
public:
    static void Fields(engine::FieldVisitor& v, SimpleAnimatable& self);

    // Scales this object along _curves[curveIdx], not flipped, multiplier 1. An index without
    // a curve is logged and plays nothing.
    void AnimateScale(int curveIdx);

    const std::vector<engine::AnimationCurve>& curves() const { return _curves; }
    void setCurves(std::vector<engine::AnimationCurve> curves) { _curves = std::move(curves); }

protected:
    void Start() override;

private:
    BasicAnimations& Animations();

    std::vector<engine::AnimationCurve> _curves;
    std::optional<BasicAnimations> _basicAnimations;
};

}  // namespace game
