#pragma once
// An orthographic 2D camera. The world has y up, the screen (logical pixels) y down. The
// camera is authored by its orthographic size, half the visible height in world units, and
// the world point at the centre of the screen; the width follows from the viewport's aspect.
#include <SDL.h>

namespace engine {

class Camera2D {
public:
    Camera2D() = default;
    // Throws std::invalid_argument for a non-positive size or viewport.
    Camera2D(float orthographicSize, SDL_FPoint position, float viewportWidth = 540.0f, float viewportHeight = 960.0f);

    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float halfHeight);
    SDL_FPoint Position() const { return _position; }
    void SetPosition(SDL_FPoint world) { _position = world; }
    float ViewportWidth() const { return _viewportWidth; }
    float ViewportHeight() const { return _viewportHeight; }
    void SetViewport(float width, float height);

    // Logical pixels per world unit.
    float PixelsPerUnit() const { return _viewportHeight / (2.0f * _orthographicSize); }

    SDL_FPoint WorldToScreen(SDL_FPoint world) const;
    SDL_FPoint ScreenToWorld(SDL_FPoint screen) const;
    // The visible part of the world: x, y is the bottom-left corner (y up), w, h its size.
    SDL_FRect VisibleWorld() const;

private:
    float _orthographicSize = 5.0f;
    SDL_FPoint _position{0.0f, 0.0f};
    float _viewportWidth = 540.0f;
    float _viewportHeight = 960.0f;
};

}  // namespace engine
