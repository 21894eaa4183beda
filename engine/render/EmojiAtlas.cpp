/*
 * Turns emoji sequences into sprites that share large atlas textures. Both Register and Glyph pass
 * a sequence through RenderGlyph, which rejects what the font cannot draw as one picture, and then
 * through Pack, which uploads the picture and its reduced copies into the next free cell. Pages
 * are filled in order and cells are not given back. The map of glyphs is shared by both paths, so
 * art registered first also serves later text lookups.
 */
#include "engine/render/EmojiAtlas.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/EmojiText.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

constexpr int kPageWidth = 2048;
constexpr int kPageHeight = 1024;
constexpr int kCellGlyphWidth = 136;
constexpr int kCellGlyphHeight = 128;
// Transparent gap around each picture so linear filtering never reads a neighbour.
constexpr int kPad = 2;
// A cell holds the glyph and, to its right, its half, quarter and eighth size copies.
constexpr int kCellWidth = kCellGlyphWidth + kPad + kCellGlyphWidth / 2 + kPad;
// The copies add no height: stacked, the half and quarter sizes need 64 + 2 + 32 = 98 rows, less
// than the glyph's own 128.
constexpr int kCellHeight = kCellGlyphHeight + kPad;
// A cell is 136 + 2 + 68 + 2 = 208 wide and 130 high, so a page holds 2048 / 208 = 9 columns and
// 1024 / 130 = 7 rows, 63 cells in all.
constexpr int kColumns = kPageWidth / kCellWidth;
constexpr int kRows = kPageHeight / kCellHeight;

// Code points that steer how their neighbours combine: joiner, variation selectors, keycap and
// tags. RenderGlyph does not ask the font for a picture of these.
bool IsJoiningMark(char32_t cp) {
    return cp == 0x200D || cp == 0xFE0F || cp == 0xFE0E || cp == 0x20E3 || (cp >= 0xE0020 && cp <= 0xE007F);
}

}  // namespace

// The font session is a member declared before the font, so it starts first and, as members are
// destroyed in reverse order, the font is closed before the session ends.
EmojiAtlas::EmojiAtlas(TextureCache& cache, const std::string& fontPath) : _cache(cache), _fonts(SdlSession::Fonts) {
    // Point size 0: the font has a single bitmap strike, SDL_ttf picks it.
    _font.reset(TTF_OpenFont(fontPath.c_str(), 0));
    if (!_font) throw RenderError(SdlFailure("cannot open emoji font '" + fontPath + "'"));
    _glyphHeight = TTF_FontHeight(_font.get());
}

EmojiAtlas::~EmojiAtlas() = default;

// Coverage is tested before rendering, since a missing character could otherwise come out as a
// placeholder box that looks like a valid picture. A returned image never exceeds 136 by 128,
// which Pack relies on.
std::optional<Image> EmojiAtlas::RenderGlyph(std::string_view sequence) const {
    if (sequence.empty()) return std::nullopt;
    for (std::size_t pos = 0; pos < sequence.size();) {
        const char32_t cp = EmojiText::NextCodePoint(sequence, pos);
        if (!IsJoiningMark(cp) && !TTF_GlyphIsProvided32(_font.get(), Uint32(cp))) return std::nullopt;
    }
    const std::string text(sequence);
    SdlSurfacePtr surface(TTF_RenderUTF8_Blended(_font.get(), text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!surface) return std::nullopt;
    // A sequence the shaper could not join comes out as several pictures side by side.
    if (surface->w > kCellGlyphWidth + kCellGlyphWidth / 4 || surface->h > kCellGlyphHeight + kCellGlyphHeight / 4)
        return std::nullopt;
    // Here the surface is at most 136 + 34 = 170 wide and 128 + 32 = 160 high; two full-width
    // pictures side by side would be about 272 wide and have been turned away.
    Image image = Image::FromSurface(*surface);
    if (!image.HasVisiblePixels()) return std::nullopt;
    if (image.Width() > kCellGlyphWidth || image.Height() > kCellGlyphHeight) {
        // Slightly larger than the cell: keep the centre, the font's margins are empty.
        Image cropped(std::min(image.Width(), kCellGlyphWidth), std::min(image.Height(), kCellGlyphHeight));
        // The negative offset shifts the source left and up so that both sides lose about the
        // same. A 150 pixel wide image gives -(150 - 136) / 2 = -7, dropping 7 columns at each
        // edge.
        cropped.Copy(image, -(image.Width() - cropped.Width()) / 2, -(image.Height() - cropped.Height()) / 2);
        return cropped;
    }
    return image;
}

// The glyph must fit 136 by 128, or it would run into its own copies or the next cell. The
// returned sprite points at the page texture, which the cache owns.
Sprite EmojiAtlas::Pack(const Image& glyph, SDL_FPoint pivot) {
    // The page count before the push makes the name, so names run from page0 upwards without
    // repeats.
    if (_pages.empty() || _cellIndex >= kColumns * kRows) {
        const std::string name = kPageNamePrefix + std::to_string(_pages.size());
        _pages.push_back(&_cache.AddTexture(name, Texture::CreateBlank(_cache.Device(), kPageWidth, kPageHeight)));
        _cellIndex = 0;
    }
    Texture& page = *_pages.back();
    // Cells fill row by row: index 10 is column 1, row 1, so its corner is at 208, 130.
    const int cellX = (_cellIndex % kColumns) * kCellWidth;
    const int cellY = (_cellIndex / kColumns) * kCellHeight;
    ++_cellIndex;

    Sprite sprite;
    sprite.texture = &page;
    sprite.pivot = pivot;
    sprite.pixelsPerUnit = kPixelsPerUnit;
    sprite.source = {cellX, cellY, glyph.Width(), glyph.Height()};
    page.Update(sprite.source, glyph);

    // Mips to the right of the glyph: half at the top, quarter and eighth below it.
    const SDL_Point mipAt[Sprite::kMaxMips - 1] = {
        {cellX + kCellGlyphWidth + kPad, cellY},
        {cellX + kCellGlyphWidth + kPad, cellY + kCellGlyphHeight / 2 + kPad},
        {cellX + kCellGlyphWidth + kPad + kCellGlyphWidth / 4 + kPad, cellY + kCellGlyphHeight / 2 + kPad},
    };
    // Each level is halved from the one before, so a full 136 by 128 glyph gives 68 by 64, 34 by
    // 32 and 17 by 16.
    Image level = glyph.HalfSize();
    for (int i = 0; i < Sprite::kMaxMips - 1; ++i) {
        const SDL_Rect area{mipAt[i].x, mipAt[i].y, level.Width(), level.Height()};
        page.Update(area, level);
        sprite.mips[std::size_t(i)] = area;
        // Level i is stored at mips[i], with the half size at index 0; the full picture is not
        // counted.
        sprite.mipCount = i + 1;
        level = level.HalfSize();
    }
    return sprite;
}

// Gives one result per entry, in the same order, including entries for which nothing rendered.
std::vector<EmojiResolution> EmojiAtlas::Register(const std::vector<EmojiEntry>& entries) {
    std::vector<EmojiResolution> result;
    result.reserve(entries.size());
    for (const EmojiEntry& entry : entries) {
        EmojiResolution resolution{entry.name, {}, -1};
        for (std::size_t i = 0; i < entry.candidates.size(); ++i) {
            std::optional<Image> glyph = RenderGlyph(entry.candidates[i]);
            if (!glyph) continue;
            // The cached sprite keeps the entry's own pivot. Two entries with the same sequence
            // each take a cell.
            const Sprite& sprite = _cache.AddSprite(entry.name, Pack(*glyph, entry.pivot));
            // Text showing the same emoji reuses the packed picture, centred.
            if (!_glyphs.contains(entry.candidates[i])) {
                Sprite centred = sprite;
                centred.pivot = {0.5f, 0.5f};
                _glyphs.emplace(entry.candidates[i], std::move(centred));
            }
            resolution.sequence = entry.candidates[i];
            resolution.candidateIndex = int(i);
            break;
        }
        if (resolution.candidateIndex < 0)
            Log::Warning("emoji art '" + entry.name + "': the emoji font draws none of its " +
                         std::to_string(entry.candidates.size()) + " candidates");
        else if (resolution.candidateIndex > 0)
            Log::Info("emoji art '" + entry.name + "' uses fallback candidate " +
                      std::to_string(resolution.candidateIndex));
        result.push_back(std::move(resolution));
    }
    return result;
}

// A failed render is stored as an empty optional, so the font is not tried again for that
// sequence. Pointers to unordered_map elements survive rehashing, which keeps earlier results
// valid as the map grows.
const Sprite* EmojiAtlas::Glyph(std::string_view sequence) {
    auto it = _glyphs.find(std::string(sequence));
    if (it == _glyphs.end()) {
        std::optional<Image> glyph = RenderGlyph(sequence);
        std::optional<Sprite> sprite;
        if (glyph) sprite = Pack(*glyph, {0.5f, 0.5f});
        it = _glyphs.emplace(std::string(sequence), std::move(sprite)).first;
    }
    return it->second ? &*it->second : nullptr;
}

}  // namespace engine
