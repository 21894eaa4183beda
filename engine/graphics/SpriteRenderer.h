#pragma once
// Draws a named sprite at its object's world position, rotation and scale; the object's z
// is its depth (smaller is nearer).
#include <string>

#include "engine/graphics/Color.h"
#include "engine/graphics/Graphics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class SpriteRenderer : public Component, public IRenderable {
public:
    static void Fields(FieldVisitor& v, SpriteRenderer& self);

    const std::string& sprite() const { return _sprite; }
    void setSprite(std::string name) { _sprite = std::move(name); }
    const Color& color() const { return _color; }
    void setColor(Color c) { _color = c; }
    bool flipX() const { return _flipX; }
    void setFlipX(bool f) { _flipX = f; }
    // Drawn size in world units; zero draws the sprite's natural size.
    Vec2 size() const { return _size; }
    void setSize(Vec2 s) { _size = s; }

    void Render(Graphics& graphics) override;

private:
    std::string _sprite;
    Color _color;
    bool _flipX = false;
    bool _flipY = false;
    Vec2 _size;
    Vec2 _pivot{0.5f, 0.5f};
    bool _customPivot = false;
};

}  // namespace engine
