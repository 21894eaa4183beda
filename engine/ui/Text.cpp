/*
 * Draws a label at the largest whole pixel size that suits its rectangle. Draw() asks Fit() for a
 * size and wrap width, lays the text out with them and submits it at a point derived from the
 * alignment. Fit() measures in pixels rather than canvas units and keeps its last answer with the
 * inputs that led to it. Its measuring style and the drawing style must agree on bold, markup and
 * line spacing, or the drawn text would differ from the measured one.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Vec2Field.h"

namespace engine {

REGISTER_COMPONENT(Text, Graphic);

// A warm dark brown reads well on the cream panels of the interface.
Text::Text() { setColor(Color{0.36f, 0.22f, 0.13f, 1.0f}); }

void Text::Fields(FieldVisitor& v, Text& self) {
    v("_text", self._text);
    v("_fontSize", self._fontSize);
    v("_alignment", self._alignment);
    v("_bold", self._bold);
    v("_wrap", self._wrap);
    v("_richText", self._richText);
    v("_lineSpacing", self._lineSpacing);
    v("_shadow", self._shadow);
    v("_shadowColor", self._shadowColor);
    v("_shadowOffset", self._shadowOffset);
    v("_bestFit", self._bestFit);
    v("_minFontSize", self._minFontSize);
    v.method("SetText", &Text::setText);
}

TextFit Text::Fit(TextRenderer& renderer, Vec2 box, float pixelScale) {
    const int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(_fontSize) * pixelScale)));
    const float authoredMin =
        _minFontSize > 0 ? static_cast<float>(_minFontSize) : static_cast<float>(_fontSize) * 0.6f;
    // Never above the full size, even if authored so. A font size of 24 at scale 1.5 gives size 36
    // and, with no authored minimum, 21.6 rounded to 22.
    const int minSize = std::clamp(static_cast<int>(std::lround(authoredMin * pixelScale)), 1, size);
    // Holds what the measuring depends on; a new setting that affects it belongs here too, or a
    // stale fit would be returned. Colour and alignment don't change the fit and are left out.
    FitKey key{_text, size,  minSize,   box.x * pixelScale, box.y * pixelScale,
               _bold, _wrap, _richText, _bestFit,           _lineSpacing};
    if (_fitValid && key == _fitKey) return _fit;

    const float width = key.boxWidth;
    const float height = key.boxHeight;
    TextStyle style;
    style.bold = _bold;
    style.rich = _richText;
    style.lineSpacing = _lineSpacing;
    // Half a pixel of slack: measured widths are whole pixels, boxes often are not.
    auto measure = [&](int at, float wrapWidth) {
        style.size = at;
        style.wrapWidth = wrapWidth;
        const TextMetrics m = renderer.Metrics(_text, style);
        return TextFit{at, wrapWidth, m.longestLine, m.height,
                       !m.brokenWords && m.longestLine <= width + 0.5f && m.height <= height + 0.5f};
    };
    // At least one pixel, because a wrap width of 0 means no wrapping.
    const float ownWrap = _wrap ? std::max(1.0f, width) : 0.0f;
    TextFit fit = measure(size, ownWrap);
    if (_bestFit && !fit.fits && !_text.empty() && width > 0.0f && height > 0.0f) {
        // Smaller first; a label that keeps to one line breaks into lines only at the minimum.
        for (int at = size - 1; at >= minSize && !fit.fits; --at) fit = measure(at, ownWrap);
        if (!fit.fits && !_wrap) fit = measure(minSize, std::max(1.0f, width));
        if (!fit.fits) {
            // Too long even so: smaller than the minimum rather than out of the box, and said so.
            const TextFit atMinimum = fit;
            // Below the minimum, each size is tried with the label's own wrapping first, then
            // broken into lines if it normally keeps to one.
            for (int at = minSize - 1; at >= 1 && !fit.fits; --at) {
                fit = measure(at, ownWrap);
                if (!fit.fits && !_wrap) fit = measure(at, std::max(1.0f, width));
            }
            // Nothing fitted even at one pixel, so the readable minimum is used and the text may
            // spill over.
            if (!fit.fits) fit = atMinimum;
            fit.fits = false;
        }
    }
    _fitKey = std::move(key);
    _fit = fit;
    _fitValid = true;
    return fit;
}

void Text::Draw(Graphics& graphics, const DrawFrame& frame) {
    // Fit() raises any size to at least one pixel, so a size of zero or less has to be stopped
    // here.
    if (_text.empty() || _fontSize <= 0) return;
    const float h = HorizontalFraction(_alignment);
    const float v = VerticalFractionFromTop(_alignment);
    const TextFit fit = Fit(graphics.text(), {frame.rect.width, frame.rect.height}, frame.pixelScale);
    TextStyle style;
    style.size = fit.size;
    style.color = frame.color.ToSdl();
    const Uint8 alpha = style.color.a;
    style.color.a = 255;  // the alpha fades the whole label, markup colours included
    style.bold = _bold;
    // Exact comparison works, as the fraction is a multiple of 0.5.
    style.align = h == 0.0f ? TextAlign::Left : h == 1.0f ? TextAlign::Right : TextAlign::Center;
    style.wrapWidth = fit.wrapWidth;
    style.lineSpacing = _lineSpacing;
    style.rich = _richText;
    // Authored offsets point up and pixels run down, hence the negated y: -2 units at scale 1.5
    // become 3 pixels downwards.
    std::optional<TextShadow> shadow;
    if (_shadow)
        shadow =
            TextShadow{{_shadowOffset.x * frame.pixelScale, -_shadowOffset.y * frame.pixelScale}, _shadowColor.ToSdl()};

    const TextLayout layout = graphics.text().Layout(_text, style);
    const UiRect& r = frame.rect;
    // The same fractions pick a point of the rectangle and of the layout, and the two are made to
    // coincide. For middleRight that is the right edge at half height, with the text starting its
    // full width to the left.
    const Vec2 anchor = frame.ScreenPoint({r.x + r.width * h, r.yMax() - r.height * v});
    const SDL_FPoint topLeft{std::round(anchor.x - layout.width * h), std::round(anchor.y - layout.height * v)};
    graphics.text().Submit(graphics.drawList(), layout, topLeft, frame.z, shadow, alpha);
}

}  // namespace engine
