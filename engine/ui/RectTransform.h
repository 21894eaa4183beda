#pragma once
// The rectangle of an interface element, placed against its parent's rectangle (the parent
// element's, or the canvas's):
//   - the anchors pick two points of the parent's rectangle, as fractions of its size
//     (0, 0 bottom-left, 1, 1 top-right); equal anchors pin the element to one point,
//     different ones stretch it with the parent;
//   - size = (anchorMax - anchorMin) × parent size + sizeDelta;
//   - the pivot is the element's own reference point, as a fraction of its size; it sits at
//     anchoredPosition from the point between the anchors that the pivot picks, and the
//     element scales and turns about it.
// Canvas space has y up, in canvas units (logical pixels on a screen canvas).
//
// The object's transform holds the element's local position (its pivot in the parent's
// space), rotation and scale: scale and rotation animate widgets, and a position written
// straight into the transform moves the element (its anchoredPosition follows). Objects
// without a rectangle between two elements pass their parent's rectangle on, moved by their
// own transform. The rectangle of a root canvas's own object is the canvas.
#include <cstdint>
#include <optional>

#include "engine/scene/Affine2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    static void Fields(FieldVisitor& v, RectTransform& self);

    Vec2 anchorMin() const { return _anchorMin; }
    void setAnchorMin(Vec2 a) { Set(_anchorMin, a); }
    Vec2 anchorMax() const { return _anchorMax; }
    void setAnchorMax(Vec2 a) { Set(_anchorMax, a); }
    void setAnchors(Vec2 min, Vec2 max) {
        Set(_anchorMin, min);
        Set(_anchorMax, max);
    }
    Vec2 pivot() const { return _pivot; }
    void setPivot(Vec2 p) { Set(_pivot, p); }
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    Vec2 sizeDelta() const { return _sizeDelta; }
    void setSizeDelta(Vec2 s) { Set(_sizeDelta, s); }

    // Width and height in canvas units.
    Vec2 size() const;
    // Sets sizeDelta so that the element gets this size under its current anchors.
    void setSize(Vec2 size);
    // The rectangle in the element's own space, relative to its pivot.
    UiRect rect() const;

    // The pivot's position in the parent's space; the object's transform holds it too.
    Vec2 localPosition() const;
    void setLocalPosition(Vec2 p);

    // The element's own space to its canvas's space (scales and rotations included).
    Affine2D localToCanvas() const;
    // The bounds of the element in canvas space.
    UiRect canvasRect() const;
    // The canvas the element is placed on (the outermost one), or null.
    Canvas* canvas() const;

    // A logical screen point (y down) in the element's own space; nothing when the element
    // is on no canvas or its canvas cannot be seen.
    std::optional<Vec2> ScreenToLocal(Vec2 screen) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    // The element's bounds on the logical screen (x, y the top-left corner).
    std::optional<UiRect> screenRect() const;

    // The transform's position was written since the element last placed itself.
    bool movedThroughTransform() const;

private:
    static void Set(Vec2& field, Vec2 value) {
        if (field == value) return;
        field = value;
        NoteLayoutChange();
    }
    struct ParentFrame {
        UiRect rect;
        Affine2D toCanvas;
    };
    // The rectangle this element is placed against and the mapping of its space to the canvas.
    // Both are kept until the object or a parent moves (GameObject::UnmovedSince) or the layout
    // changes (layoutChanges): the rectangles above depend on nothing else.
    ParentFrame Parent() const;
    ParentFrame Find() const;
    // The element's own rectangle and localToCanvas() from one walk up the hierarchy: asked
    // for separately, every level would walk the levels above it twice, and deep interface
    // trees paid for that on every drawn frame.
    ParentFrame Placement() const;
    Vec2 SizeIn(const UiRect& parentRect) const;
    Vec2 PositionIn(const UiRect& parentRect) const;
    const Canvas* OwnRootCanvas() const;
    Vec2 AnchorReference(const UiRect& parentRect) const;

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    // Mutable: reading the layout adopts a position written straight into the transform.
    mutable Vec2 _anchoredPosition;
    Vec2 _sizeDelta{100.0f, 100.0f};
    // The local position last written into the transform.
    mutable Vec2 _syncedPosition;
    mutable bool _synced = false;
    // Parent() and Placement() as last worked out, with placementChanges and layoutChanges then.
    struct Kept {
        ParentFrame frame;
        std::uint64_t stamp = UINT64_MAX;
        std::uint64_t layout = UINT64_MAX;
    };
    mutable Kept _parent, _placement;
    bool Current(const Kept& kept) const;
    void Keep(Kept& kept, const ParentFrame& frame) const;
};

}  // namespace engine
