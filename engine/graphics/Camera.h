#pragma once
// The world camera: orthographic, its size the visible half-height in world units, centred
// on its object's position.
#include "engine/render/Camera2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/graphics/Color.h"

namespace engine {

class Camera : public Component {
public:
    static void Fields(FieldVisitor& v, Camera& self);
    float orthographicSize() const { return _orthographicSize; }
    const Color& background() const { return _background; }
    // The camera for a viewport of the given logical size.
    Camera2D View(float viewportWidth, float viewportHeight) const;
    // Logical screen pixels to world, for a 540×960 viewport unless told otherwise.
    Vec2 ScreenToWorld(Vec2 screen, float viewportWidth = 540.0f, float viewportHeight = 960.0f) const;

private:
    float _orthographicSize = 5.0f;
    Color _background{0.96f, 0.91f, 0.82f, 1.0f};
};

}  // namespace engine
