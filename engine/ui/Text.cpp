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
    v.method("SetText", &Text::setText);
}

void Text::Draw(Graphics& graphics, const DrawFrame& frame) {
    if (_text.empty() || _fontSize <= 0) return;
    const float h = HorizontalFraction(_alignment);
    const float v = VerticalFractionFromTop(_alignment);
    TextStyle style;
    style.size = std::max(1, static_cast<int>(std::lround(static_cast<float>(_fontSize) * frame.pixelScale)));
    style.color = frame.color.ToSdl();
    const Uint8 alpha = style.color.a;
    style.color.a = 255;  // the alpha fades the whole label, markup colours included
    style.bold = _bold;
    style.align = h == 0.0f ? TextAlign::Left : h == 1.0f ? TextAlign::Right : TextAlign::Center;
    style.wrapWidth = _wrap ? std::max(1.0f, frame.rect.width * frame.pixelScale) : 0.0f;
    style.lineSpacing = _lineSpacing;
    style.rich = _richText;
    std::optional<TextShadow> shadow;
    if (_shadow)
        shadow = TextShadow{{_shadowOffset.x * frame.pixelScale, -_shadowOffset.y * frame.pixelScale}, _shadowColor.ToSdl()};

    const TextLayout layout = graphics.text().Layout(_text, style);
    const UiRect& r = frame.rect;
    const Vec2 anchor = frame.ScreenPoint({r.x + r.width * h, r.yMax() - r.height * v});
    const SDL_FPoint topLeft{std::round(anchor.x - layout.width * h), std::round(anchor.y - layout.height * v)};
    graphics.text().Submit(graphics.drawList(), layout, topLeft, frame.z, shadow, alpha);
}

}  // namespace engine
