/*
 * Wraps SDL textures in an owning value and keeps the size, blend, filter and opacity facts beside
 * each handle. The creation paths end in the private constructor, which adopts a raw SDL_Texture
 * that was already checked for null, so a failed creation throws RenderError before any Texture
 * exists. Later pixel changes go through Update, which advances the revision.
 */
#include "engine/render/Texture.h"

#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

// The deleter keeps only the device's lifetime token, so it can tell whether the renderer is still
// there. The one-byte allocation exists for its unique address, which serves as the identity.
Texture::Texture(RenderDevice& device, SDL_Texture* texture)
    : _texture(texture, Deleter{device.LifetimeToken()}), _identity(std::make_shared<char>(0)) {
    SDL_QueryTexture(texture, nullptr, nullptr, &_width, &_height);
    SetBlend(BlendMode::Alpha);
    SetLinearFilter(true);
}

Texture Texture::FromSurface(RenderDevice& device, SDL_Surface& surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(device.Renderer(), &surface);
    if (!texture)
        throw RenderError(
            SdlFailure("cannot create a " + std::to_string(surface.w) + "x" + std::to_string(surface.h) + " texture"));
    return Texture(device, texture);
}

Texture Texture::FromImage(RenderDevice& device, const Image& image) {
    if (image.Empty()) throw RenderError("cannot make a texture from an empty image");
    Texture texture = FromSurface(device, *image.Surface());
    bool opaque = true;
    // The break leaves only the inner loop; the opaque test in the outer condition then stops the
    // scan at the first pixel whose top byte, its alpha, is below 0xFF.
    for (int y = 0; y < image.Height() && opaque; ++y)
        for (int x = 0; x < image.Width(); ++x)
            if ((image.Row(y)[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    texture._opaque = opaque;
    return texture;
}

Texture Texture::Load(RenderDevice& device, const std::string& path) { return FromImage(device, Image::Load(path)); }

Texture Texture::CreateBlank(RenderDevice& device, int width, int height) {
    SDL_Texture* raw =
        SDL_CreateTexture(device.Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!raw)
        throw RenderError(
            SdlFailure("cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " texture"));
    // Ownership is taken before the vector is allocated, so the SDL texture is released if that
    // allocation throws.
    Texture texture(device, raw);
    // SDL leaves a new texture's pixels undefined, so zeros are uploaded. The pitch is in bytes:
    // 256 pixels of 4 bytes give 1024.
    const std::vector<Uint32> clear(std::size_t(width) * std::size_t(height), 0u);
    SDL_UpdateTexture(raw, nullptr, clear.data(), width * 4);
    return texture;
}

Texture Texture::CreateTarget(RenderDevice& device, int width, int height) {
    SDL_Texture* raw =
        SDL_CreateTexture(device.Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!raw)
        throw RenderError(
            SdlFailure("cannot create a " + std::to_string(width) + "x" + std::to_string(height) + " target texture"));
    return Texture(device, raw);
}

void Texture::Update(const SDL_Rect& area, const Image& image) {
    if (!_texture || image.Empty()) return;
    // Checked against both sizes: in a texture 100 wide, x 90 with w 20 reaches 110 and throws.
    if (area.x < 0 || area.y < 0 || area.w > image.Width() || area.h > image.Height() || area.x + area.w > _width ||
        area.y + area.h > _height)
        throw RenderError("texture update outside the texture or the image");
    ++_revision;  // even a failed update may have changed pixels
    // The surface's own pitch steps through the rows, so the image may be wider than the area.
    if (SDL_UpdateTexture(_texture.get(), &area, image.Surface()->pixels, image.Surface()->pitch) != 0)
        throw RenderError(SdlFailure("cannot update a texture"));
}

void Texture::SetBlend(BlendMode mode) {
    _blend = mode;
    if (!_texture) return;
    SDL_BlendMode sdl = SDL_BLENDMODE_BLEND;
    switch (mode) {
        case BlendMode::None: sdl = SDL_BLENDMODE_NONE; break;
        case BlendMode::Alpha: sdl = SDL_BLENDMODE_BLEND; break;
        case BlendMode::Additive: sdl = SDL_BLENDMODE_ADD; break;
        case BlendMode::Modulate: sdl = SDL_BLENDMODE_MOD; break;
    }
    SDL_SetTextureBlendMode(_texture.get(), sdl);
}

void Texture::SetLinearFilter(bool linear) {
    _linear = linear;
    if (_texture) SDL_SetTextureScaleMode(_texture.get(), linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

}  // namespace engine
