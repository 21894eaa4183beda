/*
 * Turns a pointer press into a tap on the restaurant. CheckClickingInput drops presses that the
 * interface claims, converts the rest to world space through the current camera and casts a ray
 * there. A miss raises OnEmptyClick; a hit on a placed object calls its OnMouseClick first and
 * OnObjectClicked after it. The camera comes from the field or, once a scene load has cleared
 * that, from a search of the scene.
 */
#include "game/world/InputHandler.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/world/BaseObject.h"

namespace game {

REGISTER_COMPONENT(InputHandler, engine::Component);

void InputHandler::Fields(engine::FieldVisitor& v, InputHandler& self) { v("_camera", self._camera); }

engine::Vec2 InputHandler::ScreenToWorld(engine::Engine& engine, const engine::Camera& camera,
                                         engine::Vec2 screenPoint) {
    // Frames are laid out in the device's logical size; headless runs have the authored size.
    if (engine::Graphics* graphics = engine.graphics()) {
        const engine::RenderDevice& device = graphics->device();
        return camera.ScreenToWorld(screenPoint, static_cast<float>(device.LogicalWidth()),
                                    static_cast<float>(device.LogicalHeight()));
    }
    return camera.ScreenToWorld(screenPoint);
}

void InputHandler::Start() { _sceneLoaded = engine().sceneLoaded.Connect(this, &InputHandler::OnSceneLoaded); }

// The held camera may have gone with the earlier scene, so it is dropped and FindCamera searches
// instead.
void InputHandler::OnSceneLoaded(const std::string&) { _camera = nullptr; }

engine::Camera* InputHandler::FindCamera() const {
    if (_camera) return _camera;
    return engine().FindObjectOfType<engine::Camera>();
}

void InputHandler::CheckClickingInput() {
    const engine::Input& input = engine().input();
    if (!input.pointerDownThisFrame()) return;
    const engine::Vec2 screenPoint = input.pointerPosition();
    // While no hit test is set, presses over the interface reach the restaurant too.
    if (_interfaceHitTest && _interfaceHitTest(screenPoint)) return;

    engine::Camera* camera = FindCamera();
    if (!camera) {
        // Logged once per handler, so repeated taps do not flood the log.
        if (!_reportedNoCamera)
            engine::Log::Error("InputHandler on '" + gameObject().name() +
                               "': the scene has no Camera, taps on the restaurant are ignored");
        _reportedNoCamera = true;
        return;
    }
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast(engine(), ScreenToWorld(engine(), *camera, screenPoint));
    if (!hit) {
        OnEmptyClick.Invoke();
        return;
    }
    // A placed object may carry its collider on a child (a station's picture); one level up only.
    BaseObject* target = hit.object->GetComponent<BaseObject>();
    if (!target && hit.object->parent()) target = hit.object->parent()->GetComponent<BaseObject>();
    // A collider without a BaseObject on it or its parent absorbs the tap: OnEmptyClick stays
    // silent too.
    if (!target) return;
    target->OnMouseClick();
    OnObjectClicked.Invoke(target);
}

}  // namespace game
