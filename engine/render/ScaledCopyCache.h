#pragma once
// Stretched copies of sprites for SDL's software renderer. That renderer draws a scaled,
// blended sprite by stretching it into a fresh buffer of the drawn size and blending that
// buffer onto the frame, on every draw: most of a busy frame's cost. A sprite drawn at the
// same pixel size frame after frame (a customer, a station, an icon) is stretched here once
// into a texture of that size, the same way, and then copied 1:1, which blends the very same
// pixels onto the frame.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace engine {

class RenderDevice;

class ScaledCopyCache {
public:
    explicit ScaledCopyCache(RenderDevice& device) : _device(&device) {}
    ScaledCopyCache(const ScaledCopyCache&) = delete;
    ScaledCopyCache& operator=(const ScaledCopyCache&) = delete;

    // Call once per drawn frame, before its lookups: ages the copies and drops the ones not
    // drawn for a while.
    void NextFrame();
    // `source` of `texture` stretched to `size` pixels, or null when the draw should go the
    // ordinary way: the size was not also drawn in the previous frame (a sprite growing or
    // shrinking gets a new size every frame), the texture is not a linearly filtered ARGB
    // one, or the cache is full.
    const Texture* Find(const Texture& texture, const SDL_Rect& source, SDL_Point size);

    std::size_t CopyCount() const { return _copies; }
    // Copies made so far, including ones since dropped.
    std::size_t MadeCount() const { return _made; }

private:
    struct Key {
        const void* texture;
        std::uint64_t revision;
        SDL_Rect source;
        SDL_Point size;
        friend bool operator==(const Key& a, const Key& b) {
            return a.texture == b.texture && a.revision == b.revision && a.source.x == b.source.x &&
                   a.source.y == b.source.y && a.source.w == b.source.w && a.source.h == b.source.h &&
                   a.size.x == b.size.x && a.size.y == b.size.y;
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        // Keeps the identity's address from being reused by another texture while the key
        // holds it; expired once the texture is gone.
        std::weak_ptr<const void> identity;
        std::uint64_t lastFrame = 0;
        Texture copy;  // empty until the size has been drawn in two frames running
    };

    Texture MakeCopy(const Texture& texture, const SDL_Rect& source, SDL_Point size);

    // Copies not drawn for this many frames are dropped.
    static constexpr std::uint64_t kKeepFrames = 90;
    // At most this many pixels of copies (16 MB).
    static constexpr std::size_t kMaxPixels = std::size_t(4) << 20;

    RenderDevice* _device;
    std::unordered_map<Key, Entry, KeyHash> _entries;
    std::uint64_t _frame = 0;
    std::size_t _pixels = 0;
    std::size_t _copies = 0;
    std::size_t _made = 0;
};

}  // namespace engine
