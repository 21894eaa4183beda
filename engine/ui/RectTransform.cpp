/*
 * Resolves anchors, pivot and sizeDelta into a rectangle, a position and a mapping to canvas
 * space. Each element asks the nearest rectangle above for its Placement(), so a query climbs
 * until it meets a kept result, a root canvas or the top. Parent() and Placement() keep their
 * answers until layoutChanges or a move outdates them. Position reads are not passive:
 * PositionIn() reconciles _anchoredPosition with the transform and writes the transform back,
 * which is why const methods change mutable fields.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Vec2Field.h"
#include "engine/ui/Canvas.h"

namespace engine {

REGISTER_COMPONENT(RectTransform, Component);

void RectTransform::Fields(FieldVisitor& v, RectTransform& self) {
    v("_anchorMin", self._anchorMin);
    v("_anchorMax", self._anchorMax);
    v("_pivot", self._pivot);
    v("_anchoredPosition", self._anchoredPosition);
    v("_sizeDelta", self._sizeDelta);
    if (v.reading()) NoteLayoutChange();  // placements worked out before no longer hold
}

namespace {
// The position is passed in because an element's comes from its anchors, while a plain object's is
// read from its transform.
Affine2D LocalAffine(const Transform& t, Vec2 position) {
    return Affine2D::FromTransform(position.x, position.y, t.localRotation, t.localScale.x, t.localScale.y);
}
}  // namespace

// A nested canvas's object is placed like any other element; only a root canvas overrides its own
// rectangle.
const Canvas* RectTransform::OwnRootCanvas() const {
    const Canvas* c = gameObject().GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

bool RectTransform::Current(const Kept& kept) const {
    return kept.layout == layoutChanges && gameObject().UnmovedSince(kept.stamp);
}

// Taken after the work: placing the elements above writes their positions, which moves this one.
void RectTransform::Keep(Kept& kept, const ParentFrame& frame) const {
    kept.frame = frame;
    kept.stamp = placementChanges;
    kept.layout = layoutChanges;
}

RectTransform::ParentFrame RectTransform::Parent() const {
    if (Current(_parent)) return _parent.frame;
    ParentFrame found = Find();
    Keep(_parent, found);
    return found;
}

RectTransform::ParentFrame RectTransform::Find() const {
    Affine2D between;  // plain objects between this element and the next rectangle up
    for (const GameObject* o = gameObject().parent(); o; o = o->parent()) {
        // Tested before the canvas: a root canvas with a RectTransform answers through
        // Placement(), which returns the canvas's rectangle.
        if (const auto* rt = o->GetComponent<RectTransform>()) {
            const ParentFrame placed = rt->Placement();
            return {placed.rect, placed.toCanvas * between};
        }
        if (const auto* c = o->GetComponent<Canvas>(); c && c->isRootCanvas()) return {c->rect(), between};
        const Transform& t = o->transform();
        // Farther objects multiply on the left, so the nearest applies first. With the nearest at
        // x = 5 and the next at x = 10 scaled by 2, point 1 becomes 6 and then 22.
        between = LocalAffine(t, {t.localPosition.x, t.localPosition.y}) * between;
    }
    // With no rectangle or root canvas above, a default UiRect stands in, and the plain objects'
    // transforms still count.
    return {UiRect{}, between};
}

Vec2 RectTransform::AnchorReference(const UiRect& parentRect) const {
    // Anchors 0 to 1 with pivot 0.25 pick the fraction 0.25; in a parent starting at -200 and 400
    // wide that is -100.
    const Vec2 fraction{_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x,
                        _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y};
    return {parentRect.x + parentRect.width * fraction.x, parentRect.y + parentRect.height * fraction.y};
}

Vec2 RectTransform::SizeIn(const UiRect& parent) const {
    return {(_anchorMax.x - _anchorMin.x) * parent.width + _sizeDelta.x,
            (_anchorMax.y - _anchorMin.y) * parent.height + _sizeDelta.y};
}

Vec2 RectTransform::size() const {
    if (const Canvas* c = OwnRootCanvas()) return c->size();
    return SizeIn(Parent().rect);
}

void RectTransform::setSize(Vec2 size) {
    const UiRect parent = Parent().rect;
    // Inverts SizeIn(): a width of 300 stretched across a parent of 400 needs a sizeDelta of -100.
    Set(_sizeDelta, {size.x - (_anchorMax.x - _anchorMin.x) * parent.width,
                     size.y - (_anchorMax.y - _anchorMin.y) * parent.height});
}

UiRect RectTransform::rect() const {
    if (const Canvas* c = OwnRootCanvas()) return c->rect();
    const Vec2 s = size();
    // The pivot is the origin, so size 100 by 40 with a centred pivot starts at (-50, -20).
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

RectTransform::ParentFrame RectTransform::Placement() const {
    if (Current(_placement)) return _placement.frame;
    ParentFrame placed;
    if (const Canvas* c = OwnRootCanvas()) {
        placed = {c->rect(), {}};
    } else {
        const ParentFrame parent = Parent();
        const Vec2 s = SizeIn(parent.rect);
        const UiRect own{-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
        const Vec2 position = PositionIn(parent.rect);
        // The element's own rotation, scale and position apply first, then the parent's mapping.
        placed = {own, parent.toCanvas * LocalAffine(std::as_const(gameObject()).transform(), position)};
    }
    Keep(_placement, placed);
    return placed;
}

Vec2 RectTransform::localPosition() const {
    if (OwnRootCanvas()) return {};
    return PositionIn(Parent().rect);
}

// Settles which side holds the newer position. With the reference at 100 and 120 last written, a
// transform now at 150 makes the anchored position 50. Otherwise the anchored position wins, also
// on the first call, when nothing has been synced and the transform's x and y are overwritten.
Vec2 RectTransform::PositionIn(const UiRect& parentRect) const {
    const Vec2 reference = AnchorReference(parentRect);
    const Vec3 held = std::as_const(gameObject()).transform().localPosition;
    if (movedThroughTransform()) {
        _anchoredPosition = {held.x - reference.x, held.y - reference.y};
        NoteLayoutChange();
    }
    const Vec2 p = reference + _anchoredPosition;
    // z has no part in the layout and is passed through as held.
    gameObject().setLocalPosition({p.x, p.y, held.z});
    _syncedPosition = p;
    _synced = true;
    return p;
}

void RectTransform::setLocalPosition(Vec2 p) {
    if (OwnRootCanvas()) return;
    // The parent's anchor point is taken off: a local x of 150 with the reference at 100 is stored
    // as 50.
    const Vec2 anchored = p - AnchorReference(Parent().rect);
    if (!(anchored == _anchoredPosition)) NoteLayoutChange();
    _anchoredPosition = anchored;
    localPosition();
}

Vec2 RectTransform::anchoredPosition() const {
    localPosition();  // adopts a move made through the transform
    return _anchoredPosition;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    localPosition();  // settles any move made through the transform first, so `p` wins
    if (!(p == _anchoredPosition)) NoteLayoutChange();
    _anchoredPosition = p;
    // Writes the transform now instead of at the next read.
    localPosition();
}

bool RectTransform::movedThroughTransform() const {
    const Vec3& held = std::as_const(gameObject()).transform().localPosition;
    // Compared exactly, since _syncedPosition is the very value written. It stays false until the
    // first sync, and a change in z alone does not count.
    return _synced && (held.x != _syncedPosition.x || held.y != _syncedPosition.y);
}

Affine2D RectTransform::localToCanvas() const { return Placement().toCanvas; }

UiRect RectTransform::canvasRect() const {
    const Affine2D m = localToCanvas();
    const UiRect r = rect();
    // A turn can make any corner the outermost: 100 by 40 turned a quarter has bounds of 40 by
    // 100.
    const std::array<Vec2, 4> corners{m.Apply(r.min()), m.Apply({r.xMax(), r.yMin()}), m.Apply(r.max()),
                                      m.Apply({r.xMin(), r.yMax()})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return UiRect::FromMinMax(lo, hi);
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // Each canvas found replaces the one before, so the last, outermost one remains, whether
    // enabled or not.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

std::optional<Vec2> RectTransform::ScreenToLocal(Vec2 screen) const {
    const Canvas* c = canvas();
    if (!c) return std::nullopt;
    const auto canvasPoint = c->ScreenToCanvas(screen);
    if (!canvasPoint) return std::nullopt;
    // Undoes scale, rotation and position together: at canvas x = 100 with scale 2, canvas point
    // 120 is local 10.
    const auto inverse = localToCanvas().Inverse();
    if (!inverse) return std::nullopt;  // scaled to nothing
    return inverse->Apply(*canvasPoint);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    const auto local = ScreenToLocal(screen);
    // Tested in the element's own space, so a turned element is hit on its true outline, not on
    // its wider bounds.
    return local && rect().Contains(*local);
}

std::optional<UiRect> RectTransform::screenRect() const {
    const Canvas* c = canvas();
    if (!c) return std::nullopt;
    const Affine2D m = localToCanvas();
    const UiRect r = rect();
    std::optional<Vec2> lo, hi;
    for (const Vec2 corner : {r.min(), Vec2{r.xMax(), r.yMin()}, r.max(), Vec2{r.xMin(), r.yMax()}}) {
        const auto s = c->CanvasToScreen(m.Apply(corner));
        // One corner without a screen point makes the whole result empty, since bounds from the
        // others would be too small.
        if (!s) return std::nullopt;
        lo = lo ? Vec2{std::min(lo->x, s->x), std::min(lo->y, s->y)} : *s;
        hi = hi ? Vec2{std::max(hi->x, s->x), std::max(hi->y, s->y)} : *s;
    }
    return UiRect::FromMinMax(*lo, *hi);
}

}  // namespace engine
