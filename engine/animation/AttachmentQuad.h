#pragma once
// One picture of a posed skeleton, ready for a renderer: which sprite, where, and how tinted.
// Quads come in drawing order (back to front). The names point into the skeleton's data and
// stay valid while that data lives (as long as any skeleton showing it).
#include <string_view>

#include "engine/scene/Affine2D.h"
#include "engine/animation/Rgba.h"
#include "engine/scene/Transform.h"

namespace engine {

struct AttachmentQuad {
    std::string_view slot;
    std::string_view attachment;
    std::string_view sprite;
    // Size of the sprite in attachment units; 0 leaves it to the sprite's natural size.
    float width = 0.0f, height = 0.0f;
    // Attachment space (the sprite's pivot at the origin) to skeleton space, or to world space
    // for quads of a skeleton component.
    Affine2D transform;
    // The same placement decomposed; see Affine2D for the case of shear.
    Vec2 position;
    float rotation = 0.0f;  // degrees
    Vec2 scale{1.0f, 1.0f};
    Rgba color;  // slot tint × attachment tint
    // World depth of the skeleton's object (smaller is nearer); 0 in skeleton space.
    float z = 0.0f;
};

}  // namespace engine
