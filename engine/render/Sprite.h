#pragma once
// A sprite is a region of a texture with a pivot: the value that sprite renderers, icons and
// widgets hold. It does not own the texture; the TextureCache that registered it does.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

// Distances from the four edges of a rectangle, in source pixels.
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Insets&, const Insets&) = default;
};

struct Sprite {
    static constexpr int kMaxMips = 4;

    std::string name;
    const Texture* texture = nullptr;
    SDL_Rect source{0, 0, 0, 0};
    // The point placed at the draw position, as a fraction of the source rectangle measured
    // from its top-left corner (image space, y down): {0.5, 0.5} centre, {0.5, 1} feet.
    SDL_FPoint pivot{0.5f, 0.5f};
    // Source pixels per world unit: a sprite drawn through a camera with no explicit size is
    // source size / pixelsPerUnit world units large.
    float pixelsPerUnit = 100.0f;
    // Nine-slice insets: corners keep their size, edges stretch along one axis.
    Insets border;
    // How far the picture reaches beyond the body it stands for (a panel's drop shadow): a
    // nine-slice drawn into a body rectangle grows by these, scaled like the border.
    Insets outset;
    // Smaller copies in the same texture, each half the previous size (mips[0] is half of
    // `source`); a sprite drawn much smaller than its source uses the closest one so it stays smooth.
    std::array<SDL_Rect, kMaxMips> mips{};
    int mipCount = 0;

    bool Valid() const { return texture != nullptr && source.w > 0 && source.h > 0; }
    int Width() const { return source.w; }
    int Height() const { return source.h; }

    // The whole texture, centred pivot.
    static Sprite Whole(std::string name, const Texture& texture) {
        Sprite s;
        s.name = std::move(name);
        s.texture = &texture;
        s.source = {0, 0, texture.Width(), texture.Height()};
        return s;
    }
};

}  // namespace engine
