/*
 * Maps points between the world and the logical screen with one scale for both axes, and keeps the
 * size and viewport positive because the conversions divide by them.
 */
#include "engine/render/Camera2D.h"

#include <stdexcept>
#include <string>

namespace engine {

Camera2D::Camera2D(float orthographicSize, SDL_FPoint position, float viewportWidth, float viewportHeight)
    : _position(position) {
    SetOrthographicSize(orthographicSize);
    SetViewport(viewportWidth, viewportHeight);
}

void Camera2D::SetOrthographicSize(float halfHeight) {
    // Written as a negated test so that NaN is refused too; the old size stays when this throws.
    if (!(halfHeight > 0.0f))
        throw std::invalid_argument("camera orthographic size must be positive, got " + std::to_string(halfHeight));
    _orthographicSize = halfHeight;
}

void Camera2D::SetViewport(float width, float height) {
    if (!(width > 0.0f) || !(height > 0.0f))
        throw std::invalid_argument("camera viewport must be positive, got " + std::to_string(width) + "x" +
                                    std::to_string(height));
    _viewportWidth = width;
    _viewportHeight = height;
}

SDL_FPoint Camera2D::WorldToScreen(SDL_FPoint world) const {
    const float ppu = PixelsPerUnit();
    // With the default camera the scale is 960 / (2 * 5) = 96, so world (1, 1) lands at (270 + 96,
    // 480 - 96) = (366, 384).
    return {(world.x - _position.x) * ppu + 0.5f * _viewportWidth,
            0.5f * _viewportHeight - (world.y - _position.y) * ppu};
}

SDL_FPoint Camera2D::ScreenToWorld(SDL_FPoint screen) const {
    const float ppu = PixelsPerUnit();
    return {(screen.x - 0.5f * _viewportWidth) / ppu + _position.x,
            (0.5f * _viewportHeight - screen.y) / ppu + _position.y};
}

SDL_FRect Camera2D::VisibleWorld() const {
    const float halfWidth = _orthographicSize * _viewportWidth / _viewportHeight;
    return {_position.x - halfWidth, _position.y - _orthographicSize, 2.0f * halfWidth, 2.0f * _orthographicSize};
}

}  // namespace engine
