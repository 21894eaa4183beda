#pragma once
// Draws one frame of the running scenes: every active renderable through the first active
// camera, then presents it. A windowed loop may also collect the frame first, and draw it only
// when it shows something new.
#include "engine/graphics/Color.h"

namespace engine {

class Engine;
class Graphics;

class SceneRenderer {
public:
    // Collect, then Draw.
    static void RenderFrame(Engine& engine, Graphics& graphics);
    // Has every active renderable put itself into the graphics' draw list; returns the
    // frame's background (the camera's).
    static Color Collect(Engine& engine, Graphics& graphics);
    // Draws the collected list onto a fresh frame, to be presented by the device.
    static void Draw(Graphics& graphics, const Color& background);
    // Drops the collected list: the frame on screen stays as it is.
    static void Discard(Graphics& graphics);
};

}  // namespace engine
