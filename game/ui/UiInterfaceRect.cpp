/*
 * Works out an element's bounding box in draw space from its four transformed corners. Nothing is
 * cached: each query finds the element and its canvas again, so the result follows any movement.
 */
#include "game/ui/UiInterfaceRect.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

REGISTER_COMPONENT(UiInterfaceRect, engine::Component);

void UiInterfaceRect::Fields(engine::FieldVisitor& v, UiInterfaceRect& self) {
    v("_rectTransform", self._rectTransform);
}

const engine::RectTransform* UiInterfaceRect::Target() const {
    return _rectTransform ? _rectTransform : GetComponent<engine::RectTransform>();
}

UiInterfaceRect::Bounds UiInterfaceRect::DrawnBounds() const {
    const engine::RectTransform* rt = Target();
    const engine::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas) return {};
    // The same mapping the element is drawn with, so the rectangle follows its scale and its
    // canvas (pixels of the screen or units of the world).
    const engine::Affine2D toDraw = canvas->canvasToDraw() * rt->localToCanvas();
    const engine::UiRect r = rt->rect();
    // Both ends start at one corner and the other three widen them. Two corners would not do under
    // rotation: a 2 by 2 square centred on the origin and turned by 45 degrees spans about -1.41
    // to 1.41 on both axes.
    Bounds b{toDraw.Apply(r.min()), toDraw.Apply(r.min())};
    for (const engine::Vec2 corner : {engine::Vec2{r.xMax(), r.yMin()}, r.max(), engine::Vec2{r.xMin(), r.yMax()}}) {
        const engine::Vec2 p = toDraw.Apply(corner);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

// Each getter measures afresh, so read both before the element moves.
engine::Vec2 UiInterfaceRect::rectMin() const { return DrawnBounds().min; }

engine::Vec2 UiInterfaceRect::rectMax() const { return DrawnBounds().max; }

}  // namespace game
