#pragma once
// A label: text with the interface markup (<color=#30A700>…</color>, <b>…</b>), placed in
// the element's rectangle by its alignment and, with wrapping on, broken into lines at its
// width. The font size is in canvas units, so a label scales with its widget and on world
// canvases with the camera; the text itself stays upright when its widget turns.
//
// A text that does not fit its rectangle at its size is drawn smaller, step by step down to
// the minimum size (authored, else 60 % of the size); a label that does not wrap then breaks
// into lines when the rectangle is tall enough. Should even that not fit, the text shrinks
// further rather than spill out of its rectangle, and Fit() reports it as not fitting. Words
// are never cut to make a text fit. The choice is kept until the text, size or rectangle change.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class TextRenderer;

// How a label's text sits in its rectangle, in pixels.
struct TextFit {
    int size = 0;            // the font size drawn with
    float wrapWidth = 0.0f;  // 0: one line per '\n'
    float width = 0.0f;      // the longest line
    float height = 0.0f;
    bool fits = true;  // at the minimum size or above, inside the rectangle
};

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
    bool bestFit() const { return _bestFit; }
    void setBestFit(bool on) { _bestFit = on; }
    // The smallest size best fit goes down to; 0 means 60 % of the font size.
    int minFontSize() const { return _minFontSize; }
    void setMinFontSize(int size) { _minFontSize = size; }

    // The size and line breaks the text is drawn with in a `box` of canvas units drawn at
    // `pixelScale` pixels per unit. Cached for the next call with the same inputs.
    TextFit Fit(TextRenderer& renderer, Vec2 box, float pixelScale);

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
    bool _bestFit = true;
    int _minFontSize = 0;

    struct FitKey {
        std::string text;
        int size = 0;
        int minSize = 0;
        float boxWidth = 0.0f;
        float boxHeight = 0.0f;
        bool bold = false;
        bool wrap = false;
        bool rich = false;
        bool bestFit = false;
        float lineSpacing = 0.0f;
        friend bool operator==(const FitKey&, const FitKey&) = default;
    };
    FitKey _fitKey;
    TextFit _fit;
    bool _fitValid = false;
};

}  // namespace engine
