#pragma once
// Labels in DejaVu Sans (Latin and Cyrillic) with the interface markup (<color>, <b>),
// alignment, optional wrapping and emoji drawn from the EmojiAtlas at the height of the
// line. Rendered runs of text are white textures tinted when drawn, cached by (text, size,
// weight) with a least-recently-used bound; laid-out labels are cached the same way, so a
// label that does not change costs a few lookups per frame.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

namespace engine {

class EmojiAtlas;
class RenderDevice;

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextShadow {
    SDL_FPoint offset{0.0f, 2.0f};
    SDL_Color color{0, 0, 0, 96};
};

struct TextStyle {
    int size = 24;  // pixel size of the font
    SDL_Color color{255, 255, 255, 255};
    bool bold = false;
    TextAlign align = TextAlign::Left;
    float wrapWidth = 0.0f;  // 0 = one line per '\n'; otherwise lines break at spaces to fit
    float lineSpacing = 1.0f;
    bool rich = true;  // interpret <color> and <b>
    std::optional<TextShadow> shadow;
};

// One picture of a laid-out label, relative to the label's top-left corner.
struct TextRun {
    Sprite sprite;  // a text texture or an emoji glyph (with its mips)
    SDL_FRect dest{};
    SDL_Color color{255, 255, 255, 255};
    bool emoji = false;
};

// Valid for the current frame: its textures may be evicted after NextFrame().
struct TextLayout {
    std::vector<TextRun> runs;
    float width = 0.0f;  // the wrap width when wrapping, else the longest line
    float height = 0.0f;
    int lines = 0;
};

// The size of a label without drawing it: no textures are made.
struct TextMetrics {
    float longestLine = 0.0f;
    float height = 0.0f;
    int lines = 0;
    bool brokenWords = false;  // a word wider than the wrap width was cut between characters
};

class TextRenderer {
public:
    static constexpr const char* kRegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // `emoji` may be null: emoji are then drawn with the text font. Errors name the font file.
    TextRenderer(RenderDevice& device, EmojiAtlas* emoji, std::size_t cacheCapacity = 512,
                 const std::string& regularFontPath = kRegularFontPath,
                 const std::string& boldFontPath = kBoldFontPath);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    TextLayout Layout(std::string_view text, const TextStyle& style);
    SDL_FPoint Measure(std::string_view text, const TextStyle& style);
    TextMetrics Metrics(std::string_view text, const TextStyle& style);

    // Lays out and submits a label. `anchor` is the left edge, the centre or the right edge
    // of the label's box as the alignment says, and its top, middle or bottom as `vertical`
    // says; in world space only the anchor goes through the camera (text keeps its pixel size).
    TextLayout Draw(DrawList& list, std::string_view text, const TextStyle& style, SDL_FPoint anchor, float z,
                    VerticalAlign vertical = VerticalAlign::Top, DrawSpace space = DrawSpace::Screen);
    // Submits a layout with its top-left corner at `topLeft` (screen); `alpha` fades it all.
    void Submit(DrawList& list, const TextLayout& layout, SDL_FPoint topLeft, float z,
                const std::optional<TextShadow>& shadow = std::nullopt, Uint8 alpha = 255);

    // Marks the end of a frame: entries used from now on are the new frame's, and only
    // entries not used in the current frame are evicted when the caches are over capacity.
    void NextFrame();

    std::size_t CachedTextures() const;
    std::size_t Capacity() const;
    int LineHeight(int size) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
