#pragma once
// Pixels in main memory: 32-bit ARGB with straight (not premultiplied) alpha. Generated
// textures are painted into an Image before upload, and frames read back from the renderer
// arrive as one.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "engine/render/SdlHandles.h"

namespace engine {

class Image {
public:
    Image() = default;
    // A transparent image; throws RenderError for a non-positive size.
    Image(int width, int height);

    // Takes a copy of any SDL surface, converted to ARGB8888.
    static Image FromSurface(const SDL_Surface& surface);
    // Reads a PNG (or any format SDL_image knows); the error names the file.
    static Image Load(const std::string& path);

    int Width() const { return _surface ? _surface->w : 0; }
    int Height() const { return _surface ? _surface->h : 0; }
    bool Empty() const { return !_surface; }

    SDL_Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, SDL_Color color);
    std::uint32_t* Row(int y);
    const std::uint32_t* Row(int y) const;
    SDL_Surface* Surface() const { return _surface.get(); }

    // Copies `source` with its top-left at (x, y), replacing the pixels (no blending);
    // parts outside this image are dropped.
    void Copy(const Image& source, int x, int y);
    // Half the size in each dimension (rounded up), each pixel the alpha-weighted mean of
    // the 2×2 block it covers: the next level of a mip chain.
    Image HalfSize() const;
    // True when any pixel has non-zero alpha.
    bool HasVisiblePixels() const;

    // Writes a PNG; the error names the file.
    void SavePng(const std::string& path) const;

    static std::uint32_t Pack(SDL_Color c) {
        return (std::uint32_t(c.a) << 24) | (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
    }
    static SDL_Color Unpack(std::uint32_t p) {
        return {Uint8((p >> 16) & 0xFF), Uint8((p >> 8) & 0xFF), Uint8(p & 0xFF), Uint8(p >> 24)};
    }

private:
    explicit Image(SdlSurfacePtr surface) : _surface(std::move(surface)) {}
    SdlSurfacePtr _surface;
};

}  // namespace engine
