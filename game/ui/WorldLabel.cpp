/*
 * Draws an optional panel, an optional icon and a text as one row centred on the object's position
 * on screen. The text is measured first, because the row's width, its left edge and the panel's
 * size all follow from that measure. SetText only stores the text, which the next Render picks up.
 */
#include "game/ui/WorldLabel.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace game {

REGISTER_COMPONENT(WorldLabel, engine::Component);

void WorldLabel::Fields(engine::FieldVisitor& v, WorldLabel& self) {
    v("_text", self._text);
    v("_fontSize", self._fontSize);
    v("_color", self._color);
    v("_bold", self._bold);
    v("_icon", self._icon);
    v("_background", self._background);
    v.method("SetText", &WorldLabel::SetText);
}

void WorldLabel::Render(engine::Graphics& graphics) {
    if (_text.empty() && _icon.empty()) return;
    const engine::Vec3 p = gameObject().position();
    const SDL_FPoint centre = graphics.camera().WorldToScreen({p.x, p.y});
    // A smaller z is nearer, so the row stands in front of its object; the panel's extra 0.001
    // puts it behind the icon and text.
    const float z = p.z - 0.02f;
    engine::TextStyle style;
    style.size = _fontSize;
    style.color = _color.ToSdl();
    style.bold = _bold;
    style.align = engine::TextAlign::Center;
    style.shadow = engine::TextShadow{};
    const SDL_FPoint size = graphics.text().Measure(_text, style);
    const float icon = _icon.empty() ? 0.0f : static_cast<float>(_fontSize) * 1.2f;
    // Font size 20 gives an icon of 24; with a text 60 wide the row is 24 + 4 + 60 = 88, starting
    // 44 left of the centre.
    const float width = size.x + icon + (icon > 0 ? 4.0f : 0.0f);
    const float left = centre.x - width / 2;
    if (_background)
        if (const engine::Sprite* panel = graphics.FindSprite("Sprites/UI/counter"))
            graphics.drawList().AddNineSlice(*panel, {left - 8, centre.y - size.y / 2 - 3, width + 16, size.y + 6},
                                             {255, 255, 255, 255}, z + 0.001f);
    if (!_icon.empty())
        if (const engine::Sprite* s = graphics.FindSprite(_icon))
            graphics.drawList().AddImage(*s, {left, centre.y - icon / 2, icon, icon}, {255, 255, 255, 255}, z);
    graphics.text().Draw(graphics.drawList(), _text, style,
                         {left + icon + (icon > 0 ? 4.0f : 0.0f) + size.x / 2, centre.y}, z,
                         engine::VerticalAlign::Middle);
}

}  // namespace game
