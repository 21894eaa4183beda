#pragma once
// What the event system tells an interface component about the pointer. A tap goes to the
// frontmost element that takes taps; the first handler on that element or on its parents
// receives the press, every drag while the pointer is held and the release, and a click when
// the pointer is released over the same handler.
#include "engine/scene/Transform.h"

namespace engine {

struct PointerEvent {
    Vec2 position;       // logical screen pixels, y down
    Vec2 pressPosition;  // where the pointer went down
};

class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void HandlePointerDown(const PointerEvent&) {}
    virtual void HandleDrag(const PointerEvent&) {}
    virtual void HandlePointerUp(const PointerEvent&) {}
    virtual void HandlePointerClick(const PointerEvent&) {}

protected:
    IPointerHandler() = default;
    IPointerHandler(const IPointerHandler&) = default;
    IPointerHandler& operator=(const IPointerHandler&) = default;
};

}  // namespace engine
