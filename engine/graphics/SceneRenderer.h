#pragma once
// Draws one frame of the running scenes: every active renderable through the first active
// camera, then presents it.
namespace engine {

class Engine;
class Graphics;

class SceneRenderer {
public:
    static void RenderFrame(Engine& engine, Graphics& graphics);
};

}  // namespace engine
