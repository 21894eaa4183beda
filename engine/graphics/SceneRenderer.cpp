/*
 * Splits a frame into collecting and drawing: Collect fills the shared draw list and returns the
 * background, then Draw flushes the list or Discard clears it. Both endings advance the text
 * renderer's frame, so follow a Collect with just one of them.
 */
#include "engine/graphics/SceneRenderer.h"

#include "engine/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"

namespace engine {

void SceneRenderer::RenderFrame(Engine& engine, Graphics& graphics) { Draw(graphics, Collect(engine, graphics)); }

Color SceneRenderer::Collect(Engine& engine, Graphics& graphics) {
    RenderDevice& device = graphics.device();
    const auto w = static_cast<float>(device.LogicalWidth());
    const auto h = static_cast<float>(device.LogicalHeight());
    Color background{0.2f, 0.2f, 0.2f, 1.0f};
    if (const Camera* camera = engine.FindObjectOfType<Camera>()) {
        // Set before the Render calls, so that renderables read this frame's camera. With no
        // camera found, the previous one stays in use over the grey background.
        graphics.setCamera(camera->View(w, h));
        background = camera->background();
    }
    for (IRenderable* r : engine.FindObjectsOfType<IRenderable>()) {
        auto* c = dynamic_cast<Component*>(r);
        if (c && c->isActiveAndEnabled()) r->Render(graphics);
    }
    return background;
}

void SceneRenderer::Draw(Graphics& graphics, const Color& background) {
    RenderDevice& device = graphics.device();
    device.BeginFrame(background.ToSdl());
    graphics.drawList().Flush(device);
    graphics.text().NextFrame();
}

void SceneRenderer::Discard(Graphics& graphics) {
    graphics.drawList().Clear();
    // Text the list used counts as used: what stays on screen keeps its textures cached.
    graphics.text().NextFrame();
}

}  // namespace engine
