#pragma once
// A tap filter for interface overlays that must let taps through inside one rectangle (the
// tutorial's dimmed screen with a hole over the thing to tap). While it is active and enabled
// and its target is set and switched on, the element it sits on takes taps only outside the
// target's rectangle, so the element below receives taps over the target. Otherwise the element
// takes taps as usual. The interface asks it for every element it sits on or above.
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Transform.h"
#include "engine/ui/IRaycastFilter.h"

namespace engine {
class Camera;
}

namespace game {

class IInterfaceRect;

class RaycastFilter : public engine::Component, public engine::IRaycastFilter {
public:
    // Whether the element may receive a tap at `screenPoint` (logical screen pixels). With an
    // `eventCamera` the point is taken through that camera into the target's world rectangle;
    // without one it is compared with the rectangle as it is.
    bool IsRaycastLocationValid(engine::Vec2 screenPoint, const engine::Camera* eventCamera) const override;

    void setTarget(IInterfaceRect* target) { _target = target; }

    static void Fields(engine::FieldVisitor& v, RaycastFilter& self);

private:
    IInterfaceRect* _target = nullptr;
};

}  // namespace game
