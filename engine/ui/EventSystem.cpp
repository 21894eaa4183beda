/*
 * Turns the pointer input of each frame into down, drag, up and click calls on one interface
 * component. A press picks the handler under the pointer and remembers it in _pressed; drags and
 * the release go to that handler wherever the pointer has moved. Callbacks may remove or disable
 * components, so the remembered pointer is checked with Alive before it is used again.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRaycaster.h"

namespace engine {

REGISTER_COMPONENT(EventSystem, Component);

bool EventSystem::IsPointerOverUi(Engine& engine) { return IsPointerOverUi(engine, engine.input().pointerPosition()); }

bool EventSystem::IsPointerOverUi(const Engine& engine, Vec2 screen) {
    return UiRaycaster::RaycastFront(engine, screen) != nullptr;
}

// Climbs from the hit object to the nearest active handler, so a press on a button's label reaches
// the button.
Component* EventSystem::HandlerFor(GameObject& hit) {
    for (GameObject* o = &hit; o; o = o->parent())
        for (const auto& c : o->components())
            if (dynamic_cast<IPointerHandler*>(c.get()) && c->isActiveAndEnabled()) return c.get();
    return nullptr;
}

// Compares addresses against the handlers that exist now and never dereferences the argument,
// which may point to a removed component.
bool EventSystem::Alive(const Component* handler) const {
    if (!handler) return false;
    const auto handlers = engine().FindObjectsOfType<IPointerHandler>(true);
    return std::any_of(handlers.begin(), handlers.end(),
                       [&](IPointerHandler* h) { return dynamic_cast<const Component*>(h) == handler; });
}

Component* EventSystem::pressedComponent() const { return Alive(_pressed) ? _pressed : nullptr; }

bool EventSystem::IsCurrent() const { return engine().currentEventSystem() == this; }

void EventSystem::OnEnable() { engine()._eventSystems.push_back(this); }

void EventSystem::Update() {
    // Several event systems can be enabled at once; without this check one tap would be handled
    // more than once.
    if (!IsCurrent()) return;
    Input& input = engine().input();
    const Vec2 at = input.pointerPosition();
    if (input.pointerDownThisFrame()) {
        Graphic* front = UiRaycaster::RaycastFront(engine(), at);
        _pressed = front ? HandlerFor(front->gameObject()) : nullptr;
        _pressPosition = at;
        if (_pressed) dynamic_cast<IPointerHandler&>(*_pressed).HandlePointerDown({at, at});
    } else if (input.pointerHeld() && Alive(_pressed) && _pressed->isActiveAndEnabled()) {
        dynamic_cast<IPointerHandler&>(*_pressed).HandleDrag({at, _pressPosition});
    }
    // Not an else branch: a press and release within one frame still give down, up and click.
    if (input.pointerUpThisFrame() && _pressed) {
        Component* pressed = Alive(_pressed) ? _pressed : nullptr;
        // Cleared before the callbacks run, so pressedComponent is already null inside them.
        _pressed = nullptr;
        if (!pressed || !pressed->isActiveAndEnabled()) return;
        auto& handler = dynamic_cast<IPointerHandler&>(*pressed);
        handler.HandlePointerUp({at, _pressPosition});
        // Cast again after the up call, which may have changed what is in front. A click needs the
        // same handler under the pointer, still existing and enabled; Alive comes before the first
        // use of the pointer.
        Graphic* front = UiRaycaster::RaycastFront(engine(), at);
        if (front && HandlerFor(front->gameObject()) == pressed && Alive(pressed) && pressed->isActiveAndEnabled())
            handler.HandlePointerClick({at, _pressPosition});
    }
}

void EventSystem::OnDisable() {
    // Forgets the press, so a release after enabling again clicks nothing.
    _pressed = nullptr;
    std::erase(engine()._eventSystems, this);
}

}  // namespace engine
