#pragma once
// Routes the player's taps on the restaurant itself. A tap that no interface element takes is
// cast into the 2D scene through the camera: the frontmost collider's placed object (BaseObject,
// on the hit object or else on its parent) gets its tap hook; a tap that hits nothing tells
// listeners to close whatever is open.
//
// Interface elements (buttons, windows) handle their own taps. Whether the pointer is over one
// is asked through `interfaceHitTest`, which the interface layer sets; without it no interface
// element is in the way.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/SessionEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Transform.h"

namespace engine {
class Camera;
class Engine;
}

namespace game {

class BaseObject;

class InputHandler : public engine::Component {
public:
    // After a tapped object's tap hook has run.
    static inline engine::SessionEvent<BaseObject*> OnObjectClicked;
    // A world tap met no collider.
    static inline engine::SessionEvent<> OnEmptyClick;

    // True when an interface element takes a tap at this point (logical screen pixels).
    using InterfaceHitTest = std::function<bool(engine::Vec2 screenPoint)>;
    void setInterfaceHitTest(InterfaceHitTest test) { _interfaceHitTest = std::move(test); }

    // The tap test, once every frame: acts only in the frame the primary pointer went down.
    void CheckClickingInput();

    // Logical screen pixels to a world point through `camera`, for the frame's viewport.
    static engine::Vec2 ScreenToWorld(engine::Engine& engine, const engine::Camera& camera, engine::Vec2 screenPoint);

    static void Fields(engine::FieldVisitor& v, InputHandler& self);

protected:
    void Start() override;
    void Update() override { CheckClickingInput(); }

private:
    // The authored camera, else the scene's first one; null when the scene has none.
    engine::Camera* FindCamera() const;
    // Only a handler kept across loads hears of one: from then on it taps through the camera of
    // the scene in front, as the one it was authored with may have gone with its scene.
    void OnSceneLoaded(const std::string& scene);

    // Authored; may be left out for the scene's camera.
    engine::Camera* _camera = nullptr;
    engine::Subscription _sceneLoaded;
    InterfaceHitTest _interfaceHitTest;
    bool _reportedNoCamera = false;
};

}  // namespace game
