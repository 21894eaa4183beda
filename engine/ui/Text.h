#pragma once
// A label: text with the interface markup (<color=#30A700>…</color>, <b>…</b>), placed in
// the element's rectangle by its alignment and, with wrapping on, broken into lines at its
// width. The font size is in canvas units, so a label scales with its widget and on world
// canvases with the camera; the text itself stays upright when its widget turns.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
public:
    Text();
    static void Fields(FieldVisitor& v, Text& self);

    const std::string& text() const { return _text; }
    void setText(std::string text) { _text = std::move(text); }
    int fontSize() const { return _fontSize; }
    void setFontSize(int size) { _fontSize = size; }
    TextAnchor alignment() const { return _alignment; }
    void setAlignment(TextAnchor a) { _alignment = a; }
    bool bold() const { return _bold; }
    void setBold(bool on) { _bold = on; }
    bool wrap() const { return _wrap; }
    void setWrap(bool on) { _wrap = on; }
    bool richText() const { return _richText; }
    void setRichText(bool on) { _richText = on; }
    // A soft drop shadow below the letters.
    bool shadow() const { return _shadow; }
    void setShadow(bool on) { _shadow = on; }

protected:
    void Draw(Graphics& graphics, const DrawFrame& frame) override;

private:
    std::string _text;
    int _fontSize = 24;
    TextAnchor _alignment = TextAnchor::middleCenter;
    bool _bold = false;
    bool _wrap = true;
    bool _richText = true;
    float _lineSpacing = 1.0f;
    bool _shadow = false;
    Color _shadowColor{0.0f, 0.0f, 0.0f, 0.35f};
    Vec2 _shadowOffset{0.0f, -2.0f};  // canvas units, y up
};

}  // namespace engine
