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
// ignoreLayout are left alone.
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class HorizontalLayoutGroup : public Component {
public:
    static void Fields(FieldVisitor& v, HorizontalLayoutGroup& self);

    const RectOffset& padding() const { return _padding; }
    void setPadding(const RectOffset& p) { _padding = p; }
    float spacing() const { return _spacing; }
    void setSpacing(float s) { _spacing = s; }
    TextAnchor childAlignment() const { return _childAlignment; }
    void setChildAlignment(TextAnchor a) { _childAlignment = a; }
    bool childControlWidth() const { return _childControlWidth; }
    void setChildControlWidth(bool on) { _childControlWidth = on; }
    bool childControlHeight() const { return _childControlHeight; }
    void setChildControlHeight(bool on) { _childControlHeight = on; }
    bool childForceExpandWidth() const { return _childForceExpandWidth; }
    void setChildForceExpandWidth(bool on) { _childForceExpandWidth = on; }
    bool childForceExpandHeight() const { return _childForceExpandHeight; }
    void setChildForceExpandHeight(bool on) { _childForceExpandHeight = on; }

    // Places the children now, then lets groups among them place theirs.
    void Arrange();

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    RectOffset _padding;
    float _spacing = 0.0f;
    TextAnchor _childAlignment = TextAnchor::upperLeft;
    bool _childControlWidth = true;
    bool _childControlHeight = false;
    bool _childForceExpandWidth = false;
    bool _childForceExpandHeight = false;
};

}  // namespace engine
