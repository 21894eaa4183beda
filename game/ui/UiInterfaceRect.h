#pragma once
// The rectangle of an interface element as the tap filters see it (the tutorial's dimmed screen
// lets taps through only over its pointer): the element's bounds as its canvas draws them, in
// logical screen pixels on a screen canvas and in world units on a world canvas. The element is
// the authored one, else the one on this object.
//   { "type": "UiInterfaceRect", "fields": { "_rectTransform": {"ref": 7, "component": "RectTransform"} } }
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/world/IInterfaceRect.h"

namespace engine {
class RectTransform;
}

namespace game {

class UiInterfaceRect : public engine::Component, public IInterfaceRect {
public:
    // An empty rectangle at the origin without an element on a canvas.
    engine::Vec2 rectMin() const override;
    engine::Vec2 rectMax() const override;

    static void Fields(engine::FieldVisitor& v, UiInterfaceRect& self);

private:
    struct Bounds {
        engine::Vec2 min;
        engine::Vec2 max;
    };
    Bounds DrawnBounds() const;
    const engine::RectTransform* Target() const;

    engine::RectTransform* _rectTransform = nullptr;
};

}  // namespace game
