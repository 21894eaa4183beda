/*
 * Hands out stretched copies of textures and builds them on demand. The first lookup of a texture,
 * revision, source and size merely records an entry; a lookup in the very next frame lets MakeCopy
 * render the stretch, and later lookups reuse it. NextFrame advances the counter these tests
 * compare against and sweeps out old entries. _pixels and _copies must change whenever an entry
 * gains or loses its copy, because the pixel limit rests on them.
 */
#include "engine/render/ScaledCopyCache.h"

#include <functional>

#include "engine/render/RenderDevice.h"

namespace engine {

std::size_t ScaledCopyCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>{}(k.texture);
    auto mix = [&h](std::uint64_t v) {
        h ^= std::hash<std::uint64_t>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    };
    mix(k.revision);
    // The casts through uint32 stop a negative coordinate from sign-extending over the half that
    // holds its partner.
    mix((std::uint64_t(std::uint32_t(k.source.x)) << 32) | std::uint32_t(k.source.y));
    mix((std::uint64_t(std::uint32_t(k.source.w)) << 32) | std::uint32_t(k.source.h));
    mix((std::uint64_t(std::uint32_t(k.size.x)) << 32) | std::uint32_t(k.size.y));
    return h;
}

void ScaledCopyCache::NextFrame() {
    ++_frame;
    // A sweep now and then is enough: entries are few, and a dead texture's copies are
    // unreachable (their key holds its identity) until they age out here.
    if (_frame % 30 != 0) return;
    for (auto it = _entries.begin(); it != _entries.end();) {
        // Checked on every 30th frame, so an entry can outlive kKeepFrames a little: last used in
        // frame 1, it has age 89 at frame 90 and stays, then goes at frame 120.
        if (_frame - it->second.lastFrame > kKeepFrames || it->second.identity.expired()) {
            if (it->second.copy) {
                _pixels -= std::size_t(it->second.copy.Width()) * std::size_t(it->second.copy.Height());
                --_copies;
            }
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

const Texture* ScaledCopyCache::Find(const Texture& texture, const SDL_Rect& source, SDL_Point size) {
    if (!texture || !texture.Identity() || !texture.LinearFilter() || size.x <= 0 || size.y <= 0) return nullptr;
    const Key key{texture.Identity().get(), texture.Revision(), source, size};
    auto [it, inserted] = _entries.try_emplace(key);
    Entry& entry = it->second;
    const std::uint64_t previous = entry.lastFrame;
    // Stamped before the checks below, so a lookup that ends in null still counts as a draw for
    // the next frame's test.
    entry.lastFrame = _frame;
    if (inserted) {
        entry.identity = texture.Identity();
        return nullptr;
    }
    if (entry.copy) return &entry.copy;
    // Drawn in the previous frame too: a steady size, worth a copy.
    const std::size_t pixels = std::size_t(size.x) * std::size_t(size.y);
    // Last drawn in frame 7 and asked for again in frame 8 passes; a gap of even one frame starts
    // the wait anew.
    if (previous + 1 != _frame || _pixels + pixels > kMaxPixels) return nullptr;
    Uint32 format = 0;
    if (SDL_QueryTexture(texture.Raw(), &format, nullptr, nullptr, nullptr) != 0 || format != SDL_PIXELFORMAT_ARGB8888)
        return nullptr;
    entry.copy = MakeCopy(texture, source, size);
    if (!entry.copy) return nullptr;
    _pixels += pixels;
    ++_copies;
    ++_made;
    return &entry.copy;
}

Texture ScaledCopyCache::MakeCopy(const Texture& texture, const SDL_Rect& source, SDL_Point size) {
    SDL_Renderer* renderer = _device->Renderer();
    Texture copy;
    try {
        copy = Texture::CreateTarget(*_device, size.x, size.y);
    } catch (const RenderError&) {
        return {};  // out of memory for copies: draw the ordinary way
    }
    SDL_Texture* raw = texture.Raw();
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(raw, &blend);
    SDL_GetTextureColorMod(raw, &r, &g, &b);
    SDL_GetTextureAlphaMod(raw, &a);
    // A plain stretch, as the renderer makes before it blends: no blending, no tint.
    SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(raw, 255, 255, 255);
    SDL_SetTextureAlphaMod(raw, 255);
    // The caller may be drawing into a target of its own, so the current one is remembered and put
    // back whether or not the copy succeeds.
    SDL_Texture* frame = SDL_GetRenderTarget(renderer);
    const SDL_Rect whole{0, 0, size.x, size.y};
    const bool drawn =
        SDL_SetRenderTarget(renderer, copy.Raw()) == 0 && SDL_RenderCopy(renderer, raw, &source, &whole) == 0;
    SDL_SetRenderTarget(renderer, frame);
    SDL_SetTextureBlendMode(raw, blend);
    SDL_SetTextureColorMod(raw, r, g, b);
    SDL_SetTextureAlphaMod(raw, a);
    if (!drawn) return {};
    // The copy blends like its source, but the source's tint and alpha are not baked into it.
    copy.SetBlend(texture.Blend());
    return copy;
}

}  // namespace engine
