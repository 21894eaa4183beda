#pragma once
// Colour emoji as sprites. Glyphs of Noto Color Emoji (a one-strike bitmap font, 136×128)
// are rendered once and packed, with three smaller copies each, into shared atlas
// textures, so a scene of emoji art draws from a handful of textures. The art a game
// hands over is registered by name in the TextureCache; text asks for any other emoji on the fly.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SdlSession.h"
#include "engine/render/Sprite.h"

namespace engine {

class TextureCache;

struct EmojiEntry {
    std::string name;                     // the sprite name the art is registered under
    std::vector<std::string> candidates;  // emoji sequences, the first the font draws wins
    SDL_FPoint pivot{0.5f, 0.5f};
};

struct EmojiResolution {
    std::string name;
    std::string sequence;     // the sequence used; empty when none rendered
    int candidateIndex = -1;  // 0 = the preferred one; -1 = missing
};

class EmojiAtlas {
public:
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    // The atlas textures live in the cache as "EmojiAtlas/page0", "EmojiAtlas/page1"...;
    // removing them there would leave this atlas pointing at nothing.
    static constexpr const char* kPageNamePrefix = "EmojiAtlas/page";
    // One world unit per glyph height.
    static constexpr float kPixelsPerUnit = 128.0f;

    // Opens the font; the error names the file.
    explicit EmojiAtlas(TextureCache& cache, const std::string& fontPath = kDefaultFontPath);
    ~EmojiAtlas();
    EmojiAtlas(const EmojiAtlas&) = delete;
    EmojiAtlas& operator=(const EmojiAtlas&) = delete;

    // Renders each entry's first drawable candidate and registers it in the cache under the
    // entry's name. A fallback or a missing emoji is logged; the result says which was used.
    std::vector<EmojiResolution> Register(const std::vector<EmojiEntry>& entries);

    // The sprite of one emoji sequence, rendered on first use; null when the font cannot
    // draw it as one glyph. The pointer stays valid for the atlas' lifetime.
    const Sprite* Glyph(std::string_view sequence);

    // Renders a sequence as one glyph, or nothing when the font lacks any of its parts, the
    // shaper could not join it into one picture, or the picture is empty.
    std::optional<Image> RenderGlyph(std::string_view sequence) const;

    std::size_t PageCount() const { return _pages.size(); }
    int GlyphHeight() const { return _glyphHeight; }

private:
    Sprite Pack(const Image& glyph, SDL_FPoint pivot);

    TextureCache& _cache;
    SdlSession _fonts;
    TtfFontPtr _font;
    int _glyphHeight = 128;
    std::vector<Texture*> _pages;  // owned by the cache
    int _cellIndex = 0;            // next free cell on the last page
    std::unordered_map<std::string, std::optional<Sprite>> _glyphs;
};

}  // namespace engine
