#pragma once
// The sizes a layout group gives an element: at least the minimum, the preferred size when
// there is room, and a share of what is left by flexible weight. A negative value is unset.
// With ignoreLayout the group leaves the element alone.
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

class LayoutElement : public Component {
public:
    static void Fields(FieldVisitor& v, LayoutElement& self);

    float minWidth() const { return _minWidth; }
    void setMinWidth(float w) {
        _minWidth = w;
        NoteLayoutChange();
    }
    float preferredWidth() const { return _preferredWidth; }
    void setPreferredWidth(float w) {
        _preferredWidth = w;
        NoteLayoutChange();
    }
    float flexibleWidth() const { return _flexibleWidth; }
    void setFlexibleWidth(float w) {
        _flexibleWidth = w;
        NoteLayoutChange();
    }
    float minHeight() const { return _minHeight; }
    void setMinHeight(float h) {
        _minHeight = h;
        NoteLayoutChange();
    }
    float preferredHeight() const { return _preferredHeight; }
    void setPreferredHeight(float h) {
        _preferredHeight = h;
        NoteLayoutChange();
    }
    float flexibleHeight() const { return _flexibleHeight; }
    void setFlexibleHeight(float h) {
        _flexibleHeight = h;
        NoteLayoutChange();
    }
    bool ignoreLayout() const { return _ignoreLayout; }
    void setIgnoreLayout(bool on) {
        _ignoreLayout = on;
        NoteLayoutChange();
    }

private:
    float _minWidth = -1.0f;
    float _preferredWidth = -1.0f;
    float _flexibleWidth = -1.0f;
    float _minHeight = -1.0f;
    float _preferredHeight = -1.0f;
    float _flexibleHeight = -1.0f;
    bool _ignoreLayout = false;
};

}  // namespace engine
