#pragma once
// A GPU (or software renderer) texture owned by value. Textures are made through a
// RenderDevice and may safely outlive it: SDL frees them with the renderer, and the handle
// then skips its own release.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Image.h"

namespace engine {

class RenderDevice;

enum class BlendMode { None, Alpha, Additive, Modulate };

class Texture {
public:
    Texture() = default;

    // Uploads an image; linear filtering and alpha blending are on.
    static Texture FromImage(RenderDevice& device, const Image& image);
    static Texture FromSurface(RenderDevice& device, SDL_Surface& surface);
    // Loads an image file; the error names the file.
    static Texture Load(RenderDevice& device, const std::string& path);
    // A transparent texture whose pixels are later replaced region by region with Update().
    static Texture CreateBlank(RenderDevice& device, int width, int height);
    // A transparent ARGB texture the renderer can draw into.
    static Texture CreateTarget(RenderDevice& device, int width, int height);

    // Replaces the pixels of `area` (in texture pixels) with `image`'s top-left part.
    void Update(const SDL_Rect& area, const Image& image);

    int Width() const { return _width; }
    int Height() const { return _height; }
    SDL_Point Size() const { return {_width, _height}; }
    explicit operator bool() const { return _texture != nullptr; }
    SDL_Texture* Raw() const { return _texture.get(); }

    void SetBlend(BlendMode mode);
    BlendMode Blend() const { return _blend; }
    void SetLinearFilter(bool linear);
    bool LinearFilter() const { return _linear; }
    // Every pixel was fully opaque when uploaded: drawn untinted it needs no blending.
    bool Opaque() const { return _opaque; }

    // Stays the same for the texture's life and is never shared with another texture, also
    // after this one is freed while a weak reference to it lives; with Revision(), which
    // Update() advances, it names the texture's current pixels.
    const std::shared_ptr<const void>& Identity() const { return _identity; }
    std::uint64_t Revision() const { return _revision; }

private:
    struct Deleter {
        std::weak_ptr<const void> device;
        void operator()(SDL_Texture* texture) const {
            if (!device.expired()) SDL_DestroyTexture(texture);
        }
    };
    Texture(RenderDevice& device, SDL_Texture* texture);

    std::unique_ptr<SDL_Texture, Deleter> _texture;
    std::shared_ptr<const void> _identity;
    std::uint64_t _revision = 0;
    int _width = 0;
    int _height = 0;
    BlendMode _blend = BlendMode::Alpha;
    bool _linear = true;
    bool _opaque = false;
};

}  // namespace engine
