#pragma once
// Routes the pointer to the interface, once per frame. A press goes to the frontmost
// graphic under the pointer (see UiRaycaster) and from there to the first pointer handler on
// it or its parents; that handler receives the drags while the pointer is held and the
// release, and a click when the release lands on the same handler. A scene with interface
// carries one EventSystem; further ones stay idle.
//
// World input asks IsPointerOverUi() before it treats a tap as a tap on the world: it is true
// whenever the pointer is over a graphic that takes taps, whatever the order in which
// components run in the frame.
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/IPointerHandler.h"

namespace engine {

class Engine;

class EventSystem : public Component {
public:
    static bool IsPointerOverUi(Engine& engine);
    static bool IsPointerOverUi(const Engine& engine, Vec2 screen);
    bool IsPointerOverUi() const { return IsPointerOverUi(engine()); }

    // The component holding the current press, or null.
    Component* pressedComponent() const;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    static Component* HandlerFor(GameObject& hit);
    // The first active and enabled event system of the scenes routes; others stay idle.
    bool IsCurrent() const;
    // Compared by address only: the component may have been destroyed since it was pressed.
    bool Alive(const Component* handler) const;

    Component* _pressed = nullptr;
    Vec2 _pressPosition;
};

}  // namespace engine
