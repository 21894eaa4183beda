/*
 * Builds the drawing view from the camera object and maps screen points back to the world through
 * that same view, so taps and pictures agree when the viewport sizes are equal.
 */
#include "engine/graphics/Camera.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

REGISTER_COMPONENT(Camera, Component);

void Camera::Fields(FieldVisitor& v, Camera& self) {
    v("_orthographicSize", self._orthographicSize);
    v("_background", self._background);
}

Camera2D Camera::View(float viewportWidth, float viewportHeight) const {
    const Vec3 p = gameObject().position();
    return Camera2D(_orthographicSize, SDL_FPoint{p.x, p.y}, viewportWidth, viewportHeight);
}

Vec2 Camera::ScreenToWorld(Vec2 screen, float viewportWidth, float viewportHeight) const {
    // At size 5 a 960 high viewport shows 10 world units, 96 pixels to a unit.
    const SDL_FPoint w = View(viewportWidth, viewportHeight).ScreenToWorld(SDL_FPoint{screen.x, screen.y});
    return Vec2{w.x, w.y};
}

}  // namespace engine
