/*
 * Works out how a graphic is drawn and whether a tap hits it. Render() stops early unless
 * visibleOnCanvas() holds, then fills a DrawFrame from the rectangle, the canvas and the camera
 * and hands it to the subclass's Draw(). Raycast() is a separate path: it tests the rectangle
 * first and then the hit filters up the hierarchy. Both read the current state on each call, and
 * nothing is kept between frames.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IRaycastFilter.h"
#include "engine/ui/RectTransform.h"

namespace engine {

REGISTER_COMPONENT(Graphic, Component);

void Graphic::Fields(FieldVisitor& v, Graphic& self) {
    v("_color", self._color);
    v("_raycastTarget", self._raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

// With nested canvases this differs from RectTransform::canvas(), which walks on to the outermost
// one. Render() sorts by this canvas, while Raycast() walks up to the other.
Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

Selectable::Look Graphic::stateLook() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (const Selectable* s : o->GetComponents<Selectable>())
            if (s->enabled() && s->targetGraphic() == this) return s->look();
    return {};
}

Color Graphic::drawnColor() const {
    const Color tint = stateLook().tint;
    return Color{_color.r * tint.r, _color.g * tint.g, _color.b * tint.b,
                 _color.a * tint.a * CanvasGroup::AlphaAt(gameObject())};
}

// One disabled canvas at any level hides the graphic, so the walk goes to the top instead of
// stopping at the nearest. Render() relies on this check before it dereferences the rectangle and
// the canvas.
bool Graphic::visibleOnCanvas() const {
    if (!isActiveAndEnabled() || !rectTransform()) return false;
    bool found = false;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (const Canvas* c = o->GetComponent<Canvas>()) {
            if (!c->enabled()) return false;
            found = true;
        }
    return found;
}

bool Graphic::Raycast(Vec2 screen) const {
    const RectTransform* rt = rectTransform();
    if (!rt || !rt->ContainsScreenPoint(screen)) return false;
    const Canvas* c = rt->canvas();
    const Camera* camera = c ? c->eventCamera() : nullptr;
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        for (const auto& component : o->components()) {
            const auto* filter = dynamic_cast<const IRaycastFilter*>(component.get());
            if (filter && component->isActiveAndEnabled() && !filter->IsRaycastLocationValid(screen, camera))
                return false;
        }
        // Tested after the filters of this object, so those on the canvas's own object still count
        // and those above it do not.
        if (c && o == &c->gameObject()) break;
    }
    return true;
}

void Graphic::Render(Graphics& graphics) {
    if (!visibleOnCanvas()) return;
    const RectTransform& rt = *rectTransform();
    const Canvas& sorting = *canvas();
    DrawFrame frame;
    frame.space = sorting.drawSpace();
    frame.localToDraw = sorting.canvasToDraw() * rt.localToCanvas();
    // Screen space has y down, so an upright element has a negative determinant there; flipping y
    // keeps mirrored() from reporting it.
    frame.visual =
        frame.space == DrawSpace::Screen ? Affine2D{1, 0, 0, -1, 0, 0} * frame.localToDraw : frame.localToDraw;
    frame.camera = graphics.drawList().Camera();
    frame.z = sorting.DepthOf(gameObject());
    const float unitsToPixels = frame.space == DrawSpace::World ? frame.camera.PixelsPerUnit() : 1.0f;
    // The root of the area scale gives one factor for uneven scales: 2 by 8 gives 4. The absolute
    // value keeps mirrored elements from yielding the root of a negative number.
    frame.pixelScale = std::sqrt(std::abs(frame.localToDraw.Determinant())) * unitsToPixels;
    frame.color = drawnColor();
    frame.rect = rt.rect();
    // Invisible once the alpha rounds to nothing on the screen.
    if (frame.color.ToSdl().a == 0 || frame.pixelScale <= 0.0f) return;
    Draw(graphics, frame);
}

// A half turn leaves b and c near 0 and the determinant positive, so neither this nor mirrored()
// reports it.
bool Graphic::DrawFrame::turned() const { return std::abs(visual.b) > 1e-4f || std::abs(visual.c) > 1e-4f; }

bool Graphic::DrawFrame::mirrored() const { return visual.Determinant() < 0.0f; }

UiRect Graphic::DrawFrame::Bounds(const UiRect& local) const {
    // Rotation or a flipped y can make any corner the extreme one, so all four are mapped.
    const Vec2 corners[] = {localToDraw.Apply(local.min()), localToDraw.Apply({local.xMax(), local.yMin()}),
                            localToDraw.Apply(local.max()), localToDraw.Apply({local.xMin(), local.yMax()})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return UiRect::FromMinMax(lo, hi);
}

Vec2 Graphic::DrawFrame::DrawPoint(Vec2 local) const { return localToDraw.Apply(local); }

Vec2 Graphic::DrawFrame::ScreenPoint(Vec2 local) const {
    const Vec2 p = DrawPoint(local);
    if (space == DrawSpace::Screen) return p;
    const SDL_FPoint screen = camera.WorldToScreen({p.x, p.y});
    return {screen.x, screen.y};
}

}  // namespace engine
