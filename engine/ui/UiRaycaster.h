#pragma once
// Which interface graphics lie under a screen point, frontmost first, in the order they are
// drawn: screen canvases before world canvases, a higher sorting order first, a canvas later
// in the scene first, and inside a canvas later objects of the hierarchy first. Only active,
// enabled graphics that are raycast targets, on enabled canvases, not below a canvas group
// that lets taps through, and let through by their hit filters count.
#include <vector>

#include "engine/scene/Transform.h"

namespace engine {

class Canvas;
class Engine;
class Graphic;

struct UiHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the canvas that sorts it
};

class UiRaycaster {
public:
    static std::vector<UiHit> RaycastAll(const Engine& engine, Vec2 screen);
    // The frontmost hit, or null.
    static Graphic* RaycastFront(const Engine& engine, Vec2 screen);
};

}  // namespace engine
