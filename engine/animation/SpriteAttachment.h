#pragma once
// A picture drawn in a slot: a named sprite placed relative to the slot's bone. A width or
// height of 0 leaves the size to the sprite (its natural size in world units).
#include <string>

#include "engine/scene/Affine2D.h"
#include "engine/animation/Rgba.h"

namespace engine {

struct SpriteAttachment {
    std::string name;    // the name slots and animations use
    std::string sprite;  // the sprite the renderer draws, e.g. "Sprites/Characters/hero"
    float x = 0.0f, y = 0.0f;
    float rotation = 0.0f;  // degrees
    float scaleX = 1.0f, scaleY = 1.0f;
    float width = 0.0f, height = 0.0f;
    Rgba color;

    // Attachment space (the sprite's pivot at the origin) to bone space.
    Affine2D Local() const { return Affine2D::FromTransform(x, y, rotation, scaleX, scaleY); }
};

}  // namespace engine
