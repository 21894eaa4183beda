/*
 * Walks the object's children in order with a running offset and pins each shown one by its top
 * centre to the parent's top centre at that offset.
 */
#include "game/ui/UiVerticalList.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game {

REGISTER_COMPONENT(UiVerticalList, engine::Component);

void UiVerticalList::Fields(engine::FieldVisitor& v, UiVerticalList& self) {
    v("_spacing", self._spacing);
    v("_paddingTop", self._paddingTop);
}

void UiVerticalList::Arrange() {
    float y = -_paddingTop;
    for (const auto& child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        auto* rect = child->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const float height = rect->sizeDelta().y;
        rect->setAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect->setPivot({0.5f, 1.0f});
        rect->setAnchoredPosition({0.0f, y});
        // With padding 4, spacing 8 and heights of 100 and 50, the tops land at -4 and -112.
        y -= height + _spacing;
    }
}

}  // namespace game
