#pragma once
// An interface layout element as the game's bubbles see it (a bubble's icon row): its minimum
// width and a preferred width that the game sets. The element is the authored one, else the
// one on this object.
//   { "type": "UiLayoutElement", "fields": { "_layoutElement": {"ref": 7, "component": "LayoutElement"} } }
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/core/orders/ILayoutElement.h"

namespace engine {
class LayoutElement;
}

namespace game {

class UiLayoutElement : public engine::Component, public ILayoutElement {
public:
    // -1 (unset) without an element.
    float minWidth() const override;
    void setPreferredWidth(float width) override;

    static void Fields(engine::FieldVisitor& v, UiLayoutElement& self);

private:
    engine::LayoutElement* Target() const;

    engine::LayoutElement* _layoutElement = nullptr;
};

}  // namespace game
