/*
 * Keeps pixels in an SDL surface owned by the image, and paints, copies, shrinks and saves them.
 * Load decodes a file and passes the result to FromSurface, which converts it to ARGB8888, the
 * four-byte layout that Row, Pack and Unpack depend on. A default-constructed image has no
 * surface: it reads as zero-sized and the bounds checks and loops then do nothing, but Row must
 * not be called on it. SDL failures are thrown as RenderError.
 */
#include "engine/render/Image.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace engine {

Image::Image(int width, int height) {
    if (width <= 0 || height <= 0)
        throw RenderError("image size must be positive, got " + std::to_string(width) + "x" + std::to_string(height));
    _surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!_surface)
        throw RenderError(
            SdlFailure("cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " image"));
    // With blending off, an SDL blit from this surface copies colour and alpha unchanged instead
    // of mixing them into the destination.
    SDL_SetSurfaceBlendMode(_surface.get(), SDL_BLENDMODE_NONE);
    for (int y = 0; y < height; ++y) std::memset(Row(y), 0, std::size_t(width) * 4);
}

Image Image::FromSurface(const SDL_Surface& surface) {
    // The cast only satisfies SDL's non-const parameter; the result is a new surface, so the
    // caller still owns the one passed in.
    SdlSurfacePtr converted(SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&surface), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) throw RenderError(SdlFailure("cannot convert a surface to ARGB8888"));
    SDL_SetSurfaceBlendMode(converted.get(), SDL_BLENDMODE_NONE);
    return Image(std::move(converted));
}

Image Image::Load(const std::string& path) {
    SdlSurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) throw RenderError(SdlFailure("cannot load image '" + path + "'"));
    return FromSurface(*loaded);
}

SDL_Color Image::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return {0, 0, 0, 0};
    return Unpack(Row(y)[x]);
}

void Image::SetPixel(int x, int y, SDL_Color color) {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    Row(y)[x] = Pack(color);
}

// The pitch counts bytes and may exceed width * 4, so the offset is applied to a byte pointer
// before the cast. The row number is not checked.
std::uint32_t* Image::Row(int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(_surface->pixels) +
                                            std::ptrdiff_t(y) * _surface->pitch);
}

const std::uint32_t* Image::Row(int y) const {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(_surface->pixels) +
                                                  std::ptrdiff_t(y) * _surface->pitch);
}

void Image::Copy(const Image& source, int x, int y) {
    if (Empty() || source.Empty()) return;
    // Clips to the overlap: a 4-wide source at x = -1 gives x0 = 0 and x1 = 3, so three pixels are
    // copied, starting at source column 1.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(Width(), x + source.Width()), y1 = std::min(Height(), y + source.Height());
    for (int row = y0; row < y1; ++row)
        std::memcpy(Row(row) + x0, source.Row(row - y) + (x0 - x), std::size_t(std::max(0, x1 - x0)) * 4);
}

Image Image::HalfSize() const {
    if (Empty()) return {};
    const int w = (Width() + 1) / 2, h = (Height() + 1) / 2;
    Image half(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Average premultiplied colour so transparent pixels do not darken the edges.
            unsigned r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const int sx = 2 * x + dx, sy = 2 * y + dy;
                    // An odd size leaves the last column or row with fewer source pixels, and n
                    // counts those really read.
                    if (sx >= Width() || sy >= Height()) continue;
                    const SDL_Color c = Unpack(Row(sy)[sx]);
                    r += unsigned(c.r) * c.a;
                    g += unsigned(c.g) * c.a;
                    b += unsigned(c.b) * c.a;
                    a += c.a;
                    ++n;
                }
            }
            SDL_Color out{0, 0, 0, 0};
            // Colour is divided by total alpha, alpha by pixel count, both rounded. One opaque red
            // pixel among three clear ones gives r = (65025 + 127) / 255 = 255 and a = (255 + 2) /
            // 4 = 64.
            if (a > 0) {
                out.r = Uint8((r + a / 2) / a);
                out.g = Uint8((g + a / 2) / a);
                out.b = Uint8((b + a / 2) / a);
                out.a = Uint8((a + n / 2) / n);
            }
            half.Row(y)[x] = Pack(out);
        }
    }
    return half;
}

bool Image::HasVisiblePixels() const {
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x)
            if (Row(y)[x] >> 24) return true;
    return false;
}

void Image::SavePng(const std::string& path) const {
    if (Empty()) throw RenderError("cannot save an empty image to '" + path + "'");
    if (IMG_SavePNG(_surface.get(), path.c_str()) != 0) throw RenderError(SdlFailure("cannot save PNG '" + path + "'"));
}

}  // namespace engine
