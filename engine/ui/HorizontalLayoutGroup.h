#pragma once
// Lines its active children up from left to right inside its rectangle, less the padding,
// with `spacing` between them, at the end of every frame (and when Arrange() is called).
// Widths: with childControlWidth, a child with a LayoutElement gets its preferred width when
// there is room, shrinks towards its minimum width when there is not, and shares what is
// left by flexible weight; a child without one keeps its width. Heights follow the same rule
// with childControlHeight, within the group's height. childForceExpand gives every child at
// least flexible weight 1 (a child that keeps its size then gets a wider cell). Left over
// space, and each child inside a cell wider or taller than itself, are placed by
// childAlignment. Children are re-anchored to the group's top-left corner; children with
// ignoreLayout are left alone. A frame's arrangement is skipped when nothing it depends on
// has changed since the last one (see layoutChanges).
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

class HorizontalLayoutGroup : public Component {
public:
    static void Fields(FieldVisitor& v, HorizontalLayoutGroup& self);

    const RectOffset& padding() const { return _padding; }
    void setPadding(const RectOffset& p) {
        _padding = p;
        NoteLayoutChange();
    }
    float spacing() const { return _spacing; }
    void setSpacing(float s) {
        _spacing = s;
        NoteLayoutChange();
    }
    TextAnchor childAlignment() const { return _childAlignment; }
    void setChildAlignment(TextAnchor a) {
        _childAlignment = a;
        NoteLayoutChange();
    }
    bool childControlWidth() const { return _childControlWidth; }
    void setChildControlWidth(bool on) {
        _childControlWidth = on;
        NoteLayoutChange();
    }
    bool childControlHeight() const { return _childControlHeight; }
    void setChildControlHeight(bool on) {
        _childControlHeight = on;
        NoteLayoutChange();
    }
    bool childForceExpandWidth() const { return _childForceExpandWidth; }
    void setChildForceExpandWidth(bool on) {
        _childForceExpandWidth = on;
        NoteLayoutChange();
    }
    bool childForceExpandHeight() const { return _childForceExpandHeight; }
    void setChildForceExpandHeight(bool on) {
        _childForceExpandHeight = on;
        NoteLayoutChange();
    }

    // Places the children now, then lets groups among them place theirs.
    void Arrange();

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    // Whether anything the arrangement reads may have changed since the last one; a group
    // inside another one only looks for children moved through their transforms.
    bool NeedsArranging(bool outermost) const;
    void Place(const RectTransform& own);

    std::uint64_t _arrangedAt = 0;  // layoutChanges after the last arrangement
    bool _arranged = false;
    Vec2 _arrangedSize;  // its own size then: the canvas may change without a note
    RectOffset _padding;
    float _spacing = 0.0f;
    TextAnchor _childAlignment = TextAnchor::upperLeft;
    bool _childControlWidth = true;
    bool _childControlHeight = false;
    bool _childForceExpandWidth = false;
    bool _childForceExpandHeight = false;
};

}  // namespace engine
