#pragma once
// A component on an interface element (or on one of its parents) that decides where the
// element may take a tap. The element takes a tap only if every active filter from it up to
// its canvas lets the point through.
#include "engine/scene/Transform.h"

namespace engine {

class Camera;

class IRaycastFilter {
public:
    virtual ~IRaycastFilter() = default;
    // `screen` is in logical screen pixels (y down); `eventCamera` is the camera of a world
    // canvas, null on a screen canvas.
    virtual bool IsRaycastLocationValid(Vec2 screen, const Camera* eventCamera) const = 0;

protected:
    IRaycastFilter() = default;
    IRaycastFilter(const IRaycastFilter&) = default;
    IRaycastFilter& operator=(const IRaycastFilter&) = default;
};

}  // namespace engine
