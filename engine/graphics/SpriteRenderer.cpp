/*
 * Turns a component's scene fields into one draw list entry per Render call; a name without art
 * draws nothing.
 */
#include "engine/graphics/SpriteRenderer.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

REGISTER_COMPONENT(SpriteRenderer, Component);

void SpriteRenderer::Fields(FieldVisitor& v, SpriteRenderer& self) {
    v("_sprite", self._sprite);
    v("_color", self._color);
    v("_flipX", self._flipX);
    v("_flipY", self._flipY);
    v("_width", self._size.x);
    v("_height", self._size.y);
    v("_customPivot", self._customPivot);
    v("_pivotX", self._pivot.x);
    v("_pivotY", self._pivot.y);
    v.method("SetSprite", &SpriteRenderer::setSprite);
}

void SpriteRenderer::Render(Graphics& graphics) {
    const Sprite* found = graphics.FindSprite(_sprite);
    if (!found) return;
    // A copy, because the pivot may change below and the found sprite is shared with other users
    // of that name.
    Sprite sprite = *found;
    // The y pivot is flipped: a field value of 0.25 becomes 0.75.
    if (_customPivot) sprite.pivot = {_pivot.x, 1.0f - _pivot.y};
    const GameObject& obj = gameObject();
    const Vec3 p = obj.position();
    const Vec3 s = obj.lossyScale();
    float rotation = 0;
    // World rotation is the sum up the parent chain: 30 on the object and 15 on its parent give
    // 45.
    for (const GameObject* o = &obj; o; o = o->parent()) rotation += o->transform().localRotation;
    SpriteDraw draw;
    draw.position = {p.x, p.y};
    draw.size = {_size.x, _size.y};
    draw.scale = {s.x, s.y};
    draw.rotation = rotation;
    draw.flipX = _flipX;
    draw.flipY = _flipY;
    draw.tint = _color.ToSdl();
    draw.z = p.z;
    draw.space = DrawSpace::World;
    graphics.drawList().AddSprite(sprite, draw);
}

}  // namespace engine
