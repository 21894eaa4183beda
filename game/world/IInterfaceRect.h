#pragma once
// The rectangle an interface element covers, as the interface layer lays it out: in logical
// screen pixels for an element on the screen overlay, in world units for one drawn through a
// camera. Corners are the smaller and the larger x and y.
#include "engine/scene/Transform.h"

namespace game {

class IInterfaceRect {
public:
    virtual ~IInterfaceRect() = default;
    virtual engine::Vec2 rectMin() const = 0;
    virtual engine::Vec2 rectMax() const = 0;
};

}  // namespace game
