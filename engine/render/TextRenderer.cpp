/*
 * Turns label markup into positioned pictures in two cached stages. Shape splits the text into
 * tokens, breaks them into lines and merges neighbours into runs, without rendering anything;
 * Layout then fetches a texture for each text run and Submit adds the pictures to a draw list.
 * Metrics stops after the first stage, while Measure and Draw go through Layout. Both caches share
 * one frame counter: NextFrame must advance it once a frame, and sprites in a TextLayout point
 * into the texture cache, so a layout is good for the frame it was made in.
 */
#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <unordered_map>

#include "engine/render/EmojiAtlas.h"
#include "engine/render/EmojiText.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RichText.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SdlSession.h"

namespace engine {
namespace {

// Requested sizes are clamped to this range before they reach a font or a cache key, so 0 and 1
// share their entries, as do 600 and 512.
constexpr int kMinSize = 1;
constexpr int kMaxSize = 512;

// Mixes the seed's shifted bits in, so the order of the fields matters and equal values in
// different fields do not cancel out.
std::size_t HashCombine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

// Holds no colour: letters are rendered white and tinted when drawn, so one texture serves a text
// in every colour.
struct TextKey {
    std::string text;
    int size = 0;
    bool bold = false;
    friend bool operator==(const TextKey&, const TextKey&) = default;
};
struct TextKeyHash {
    std::size_t operator()(const TextKey& k) const {
        return HashCombine(HashCombine(std::hash<std::string>{}(k.text), std::size_t(k.size)), std::size_t(k.bold));
    }
};

// Holds each style value that Shape reads, including the colour, because finished runs carry
// theirs. A new style value used in Shape must be added here and to the hash, or labels would get
// each other's layouts. The shadow is absent because it is applied in Submit.
struct LayoutKey {
    std::string text;
    int size = 0;
    Uint32 color = 0;
    bool bold = false;
    int align = 0;
    float wrapWidth = 0.0f;
    float lineSpacing = 1.0f;
    bool rich = true;
    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
};
struct LayoutKeyHash {
    std::size_t operator()(const LayoutKey& k) const {
        std::size_t h = std::hash<std::string>{}(k.text);
        h = HashCombine(h, std::size_t(k.size));
        h = HashCombine(h, k.color);
        // Packs the small fields into one number: bold in bit 0, rich in bit 1 and the alignment
        // from bit 2 up.
        h = HashCombine(h, std::size_t(k.bold) | std::size_t(k.rich) << 1 | std::size_t(k.align) << 2);
        h = HashCombine(h, std::hash<float>{}(k.wrapWidth));
        h = HashCombine(h, std::hash<float>{}(k.lineSpacing));
        return h;
    }
};

// Least-recently-used store that never evicts what the current frame has used, so pictures
// already submitted to a draw list stay alive until it is flushed.
template <class Key, class Value, class Hash>
class FrameLru {
public:
    explicit FrameLru(std::size_t capacity) : _capacity(std::max<std::size_t>(capacity, 1)) {}

    // Marks the entry as used in this frame and moves it to the front. Splicing relinks the node
    // without moving it, so the iterators in _index and references to the value stay valid.
    Value* Find(const Key& key, std::uint64_t frame) {
        auto it = _index.find(key);
        if (it == _index.end()) return nullptr;
        _order.splice(_order.begin(), _order, it->second);
        it->second->frame = frame;
        return &it->second->value;
    }
    // The key must not be present yet; callers try Find first. The new entry carries the current
    // frame, so the eviction that follows cannot remove it and the returned reference holds.
    Value& Insert(Key key, Value value, std::uint64_t frame) {
        _order.push_front(Entry{key, std::move(value), frame});
        _index[std::move(key)] = _order.begin();
        Evict(frame);
        return _order.front().value;
    }
    void Evict(std::uint64_t frame) {
        // Frames never decrease from back to front, so once the last entry belongs to this frame
        // all of them do, and the loop may stop. The store can therefore exceed its capacity: with
        // room for 2 and 3 used this frame, the third stays until a later frame.
        while (_order.size() > _capacity && _order.back().frame < frame) {
            _index.erase(_order.back().key);
            _order.pop_back();
        }
    }
    std::size_t Size() const { return _order.size(); }
    std::size_t Capacity() const { return _capacity; }

private:
    struct Entry {
        Key key;
        Value value;
        std::uint64_t frame;
    };
    std::size_t _capacity;
    std::list<Entry> _order;  // most recent first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> _index;
};

struct ShapedRun {
    std::string content;            // text, or the emoji sequence
    const Sprite* glyph = nullptr;  // emoji atlas picture (stable for the atlas' lifetime)
    bool bold = false;
    SDL_FRect dest{};
    SDL_Color color{};
};

struct ShapedLayout {
    std::vector<ShapedRun> runs;
    // The wrap width when wrapping is on, otherwise the longest line.
    float width = 0.0f;
    float height = 0.0f;
    int lines = 0;
    float longestLine = 0.0f;
    // Set when a stretch without spaces was wider than the wrap width.
    bool brokenWords = false;
};

enum class TokenKind { Word, Space, Newline, Emoji };
struct Token {
    TokenKind kind;
    // A view that does not own its characters; runs take copies of them before Shape returns.
    std::string_view text;
    // Index into the spans, from which weight and colour are looked up.
    std::size_t span;
    float width = 0.0f;
    const Sprite* glyph = nullptr;
};

}  // namespace

struct TextRenderer::Impl {
    Impl(RenderDevice& d, EmojiAtlas* e, std::size_t capacity, std::string regular, std::string bold)
        : device(d),
          emoji(e),
          fonts(SdlSession::Fonts),
          regularPath(std::move(regular)),
          boldPath(std::move(bold)),
          textures(capacity),
          layouts(capacity) {
        Font(24, false);  // fail early, naming the file, when a font is missing
        Font(24, true);
    }

    // Opens a font on first use and keeps it open as long as the renderer lives. The pointer is
    // borrowed, so callers must not close it.
    TTF_Font* Font(int size, bool bold) {
        auto key = std::make_pair(size, bold);
        auto it = openFonts.find(key);
        if (it != openFonts.end()) return it->second.get();
        const std::string& path = bold ? boldPath : regularPath;
        TtfFontPtr font(TTF_OpenFont(path.c_str(), size));
        if (!font) throw RenderError(SdlFailure("cannot open font '" + path + "' at size " + std::to_string(size)));
        return openFonts.emplace(key, std::move(font)).first->second.get();
    }

    float Width(TTF_Font* font, std::string_view text) {
        if (text.empty()) return 0.0f;
        int w = 0, h = 0;
        // SDL_ttf needs a terminated string, which a view into a longer text is not.
        const std::string s(text);
        TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return float(w);
    }

    // Longest prefix of `word` (at least one code point) no wider than `available`.
    std::size_t FittingPrefix(TTF_Font* font, std::string_view word, float available) {
        std::size_t best = 0, pos = 0;
        while (pos < word.size()) {
            EmojiText::NextCodePoint(word, pos);
            // Measures the whole prefix each time, since kerning makes letter widths not simply
            // add up. The first code point is accepted even when too wide, so the caller always
            // moves forward. With prefixes of 10, 20 and 30 pixels and 25 available, the second is
            // returned.
            if (best > 0 && Width(font, word.substr(0, pos)) > available) break;
            best = pos;
        }
        return best;
    }

    const Texture& TextTexture(const std::string& text, int size, bool bold) {
        TextKey key{text, size, bold};
        if (std::unique_ptr<Texture>* found = textures.Find(key, frame)) return **found;
        SdlSurfacePtr surface(TTF_RenderUTF8_Blended(Font(size, bold), text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (!surface) throw RenderError(SdlFailure("cannot render text '" + text + "'"));
        auto texture = std::make_unique<Texture>(Texture::FromSurface(device, *surface));
        // The texture sits behind a pointer, so its address stays the same while the entry lives,
        // and sprites may point to it.
        return *textures.Insert(std::move(key), std::move(texture), frame);
    }

    ShapedLayout Shape(std::string_view text, const TextStyle& style, int size);
    // The cached shape of a label, shaped on a miss.
    const ShapedLayout& Shaped(std::string_view text, const TextStyle& style, int size);

    RenderDevice& device;
    EmojiAtlas* emoji;
    // Declared before openFonts, so it is destroyed after it: the fonts must be closed before
    // SDL_ttf shuts down.
    SdlSession fonts;
    std::string regularPath, boldPath;
    std::map<std::pair<int, bool>, TtfFontPtr> openFonts;
    FrameLru<TextKey, std::unique_ptr<Texture>, TextKeyHash> textures;
    FrameLru<LayoutKey, ShapedLayout, LayoutKeyHash> layouts;
    std::uint64_t frame = 1;
};

ShapedLayout TextRenderer::Impl::Shape(std::string_view text, const TextStyle& style, int size) {
    ShapedLayout out;
    // An empty string has no lines and no height. Markup that holds no text goes on and yields one
    // empty line.
    if (text.empty()) return out;
    std::vector<RichSpan> spans =
        style.rich ? RichText::Parse(text) : std::vector<RichSpan>{RichSpan{std::string(text), {}, false}};

    // Line metrics come from the label's own weight, even where spans are bolder.
    TTF_Font* regular = Font(size, style.bold);
    const float fontHeight = float(TTF_FontHeight(regular));
    const float lineAscent = float(TTF_FontAscent(regular));
    // Whole pixels keep the lines on the pixel grid; at least 1 keeps them moving down when the
    // spacing is tiny or negative.
    const float lineHeight = std::max(1.0f, std::round(float(TTF_FontLineSkip(regular)) * style.lineSpacing));
    // Emoji stand as tall as the line's letters reach, ascender to descender.
    const float emojiHeight = fontHeight;

    auto spanBold = [&](std::size_t i) { return spans[i].bold || style.bold; };
    auto spanColor = [&](std::size_t i) {
        SDL_Color c = spans[i].color.value_or(style.color);
        // A span's colour replaces the label's but still fades with it: 128 in the tag and 128 in
        // the label give 64.
        if (spans[i].color) c.a = Uint8(unsigned(c.a) * style.color.a / 255);
        return c;
    };

    // Tokens: words, runs of spaces, line breaks and emoji.
    std::vector<Token> tokens;
    for (std::size_t si = 0; si < spans.size(); ++si) {
        TTF_Font* font = Font(size, spanBold(si));
        for (const TextSegment& segment : EmojiText::Split(spans[si].text)) {
            if (segment.emoji) {
                const Sprite* glyph = emoji ? emoji->Glyph(segment.text) : nullptr;
                if (glyph) {
                    // Keeps the picture's proportions at the line's height; the max avoids
                    // dividing by a zero height.
                    const float w =
                        std::round(emojiHeight * float(glyph->source.w) / float(std::max(glyph->source.h, 1)));
                    tokens.push_back({TokenKind::Emoji, segment.text, si, w, glyph});
                    continue;
                }
                // Without a picture the text font does what it can.
                tokens.push_back({TokenKind::Word, segment.text, si, Width(font, segment.text)});
                continue;
            }
            std::string_view rest = segment.text;
            while (!rest.empty()) {
                std::size_t n = 0;
                if (rest[0] == '\n') {
                    tokens.push_back({TokenKind::Newline, rest.substr(0, 1), si});
                    rest.remove_prefix(1);
                    continue;
                }
                if (rest[0] == ' ' || rest[0] == '\t') {
                    while (n < rest.size() && (rest[n] == ' ' || rest[n] == '\t')) ++n;
                    // A tab counts as one space here, matching the replacement made when runs are
                    // built.
                    const float space = Width(font, " ");
                    tokens.push_back({TokenKind::Space, rest.substr(0, n), si, space * float(n)});
                } else {
                    while (n < rest.size() && rest[n] != ' ' && rest[n] != '\t' && rest[n] != '\n') ++n;
                    // Only space, tab and newline end a word, so a no-break space stays inside it
                    // and keeps its neighbours together.
                    tokens.push_back({TokenKind::Word, rest.substr(0, n), si, Width(font, rest.substr(0, n))});
                }
                rest.remove_prefix(n);
            }
        }
    }

    // Lines: break at spaces; a piece wider than the whole line is cut between characters.
    std::vector<std::vector<Token>> lines(1);
    // Width used so far on the current line, including its spaces.
    float x = 0.0f;
    bool wrapped = false;  // the current line was started by wrapping, not by '\n'
    auto hasContent = [&] {
        return std::any_of(lines.back().begin(), lines.back().end(),
                           [](const Token& t) { return t.kind != TokenKind::Space; });
    };
    // Trailing spaces are removed before a line is closed; they would shift centred and
    // right-aligned lines.
    auto newLine = [&](bool byWrap) {
        while (!lines.back().empty() && lines.back().back().kind == TokenKind::Space) lines.back().pop_back();
        lines.emplace_back();
        x = 0.0f;
        wrapped = byWrap;
    };
    const float wrap = style.wrapWidth;
    for (std::size_t i = 0; i < tokens.size();) {
        const Token& t = tokens[i];
        if (t.kind == TokenKind::Newline) {
            newLine(false);
            ++i;
            continue;
        }
        if (t.kind == TokenKind::Space) {
            // Spaces at which a line wrapped vanish, but those following a '\n' stay as
            // indentation.
            if (!(wrapped && lines.back().empty())) {
                lines.back().push_back(t);
                x += t.width;
            }
            ++i;
            continue;
        }
        // A cluster: words and emoji with no space between them break together.
        std::size_t end = i;
        float clusterWidth = 0.0f;
        while (end < tokens.size() && (tokens[end].kind == TokenKind::Word || tokens[end].kind == TokenKind::Emoji))
            clusterWidth += tokens[end++].width;
        // With a wrap of 100, a cluster of 40 stays at x = 60 and moves down at x = 70. A line
        // that holds nothing but spaces is not left behind, as moving on from it would only add a
        // blank line.
        if (wrap > 0.0f && x + clusterWidth > wrap && hasContent()) newLine(true);
        // Even a line of its own is too narrow for this cluster, so its tokens are placed one at a
        // time and words are cut where needed.
        if (wrap > 0.0f && clusterWidth > wrap) {
            out.brokenWords = true;
            for (std::size_t k = i; k < end; ++k) {
                Token piece = tokens[k];
                while (true) {
                    // Places the piece if it fits or if the line has no content yet; in the second
                    // case another line would give it no more room than this one's leading spaces
                    // take.
                    if (x + piece.width <= wrap || !hasContent()) {
                        if (piece.kind == TokenKind::Word && x + piece.width > wrap) {
                            TTF_Font* font = Font(size, spanBold(piece.span));
                            const std::size_t cut = FittingPrefix(font, piece.text, wrap - x);
                            // A cut of the full length means one code point wider than the space
                            // left. It is placed as it is, since cutting further is impossible and
                            // retrying would never end.
                            if (cut < piece.text.size()) {
                                Token head{TokenKind::Word, piece.text.substr(0, cut), piece.span,
                                           Width(font, piece.text.substr(0, cut))};
                                lines.back().push_back(head);
                                newLine(true);
                                // The rest goes round the loop again on the new line. A word of 25
                                // letters, each 10 wide, at a wrap of 100 becomes lines of 10, 10
                                // and 5 letters.
                                piece.text.remove_prefix(cut);
                                piece.width = Width(font, piece.text);
                                continue;
                            }
                        }
                        lines.back().push_back(piece);
                        x += piece.width;
                        break;
                    }
                    // The line already has content and the piece does not fit; the next pass finds
                    // an empty line and places or cuts it there.
                    newLine(true);
                }
            }
        } else {
            for (std::size_t k = i; k < end; ++k) {
                lines.back().push_back(tokens[k]);
                x += tokens[k].width;
            }
        }
        i = end;
    }
    while (!lines.back().empty() && lines.back().back().kind == TokenKind::Space) lines.back().pop_back();

    // Runs: neighbouring words and spaces of one span become one picture.
    std::vector<float> lineWidths;
    std::vector<std::size_t> lineFirstRun;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        // The line's first run index; together with the closing entry added after the loop, it
        // gives each line a half-open range, which may be empty.
        lineFirstRun.push_back(out.runs.size());
        float cx = 0.0f;
        const float top = float(li) * lineHeight;
        const std::vector<Token>& line = lines[li];
        for (std::size_t k = 0; k < line.size();) {
            const Token& t = line[k];
            if (t.kind == TokenKind::Emoji) {
                ShapedRun run;
                run.content = std::string(t.text);
                run.glyph = t.glyph;
                run.dest = {cx, top + std::round((fontHeight - emojiHeight) * 0.5f), t.width, emojiHeight};
                // White keeps the picture's own colours, while the label's alpha still fades it.
                run.color = {255, 255, 255, style.color.a};
                out.runs.push_back(std::move(run));
                cx += t.width;
                ++k;
                continue;
            }
            std::string content;
            const std::size_t span = t.span;
            while (k < line.size() && line[k].span == span &&
                   (line[k].kind == TokenKind::Word || line[k].kind == TokenKind::Space)) {
                content.append(line[k].text);
                ++k;
            }
            std::replace(content.begin(), content.end(), '\t', ' ');
            TTF_Font* font = Font(size, spanBold(span));
            // Measured again as one string, since kerning and rounding can make it differ from the
            // sum of the token widths. Positions follow this width because it matches the picture
            // that will be rendered.
            const float w = Width(font, content);
            // A run of spaces alone gets no picture, but its width still moves the next run along.
            if (content.find_first_not_of(' ') != std::string::npos) {
                ShapedRun run;
                run.content = std::move(content);
                run.bold = spanBold(span);
                // Baselines line up across weights.
                run.dest = {cx, top + lineAscent - float(TTF_FontAscent(font)), w, float(TTF_FontHeight(font))};
                run.color = spanColor(span);
                out.runs.push_back(std::move(run));
            }
            cx += w;
        }
        lineWidths.push_back(cx);
    }
    lineFirstRun.push_back(out.runs.size());

    out.lines = int(lines.size());
    // There is at least one line, even without tokens, so the maximum exists.
    const float longest = *std::max_element(lineWidths.begin(), lineWidths.end());
    // When wrapping, alignment works inside the full wrap width, even if every line is shorter.
    out.width = wrap > 0.0f ? wrap : longest;
    out.longestLine = longest;
    out.height = float(out.lines - 1) * lineHeight + fontHeight;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        float shift = 0.0f;
        // Rounding keeps centred letters on whole pixels; 200 wide with a line of 151 shifts by 25
        // instead of 24.5.
        if (style.align == TextAlign::Center) shift = std::round((out.width - lineWidths[li]) * 0.5f);
        if (style.align == TextAlign::Right) shift = out.width - lineWidths[li];
        for (std::size_t r = lineFirstRun[li]; r < lineFirstRun[li + 1]; ++r) out.runs[r].dest.x += shift;
    }
    return out;
}

TextRenderer::TextRenderer(RenderDevice& device, EmojiAtlas* emoji, std::size_t cacheCapacity,
                           const std::string& regularFontPath, const std::string& boldFontPath)
    : _impl(std::make_unique<Impl>(device, emoji, cacheCapacity, regularFontPath, boldFontPath)) {}

TextRenderer::~TextRenderer() = default;

const ShapedLayout& TextRenderer::Impl::Shaped(std::string_view text, const TextStyle& style, int size) {
    // Negative wrap widths mean no wrapping, just like 0, so they are folded into one key and
    // shaped with that same value.
    LayoutKey key{std::string(text),        size,
                  Image::Pack(style.color), style.bold,
                  int(style.align),         std::max(0.0f, style.wrapWidth),
                  style.lineSpacing,        style.rich};
    if (const ShapedLayout* shaped = layouts.Find(key, frame)) return *shaped;
    TextStyle normalised = style;
    normalised.wrapWidth = key.wrapWidth;
    return layouts.Insert(std::move(key), Shape(text, normalised, size), frame);
}

TextMetrics TextRenderer::Metrics(std::string_view text, const TextStyle& style) {
    const ShapedLayout& shaped = _impl->Shaped(text, style, std::clamp(style.size, kMinSize, kMaxSize));
    // Reports the longest line even when wrapping is on, and renders no textures, so it is the
    // cheaper way to test whether a text fits.
    return {shaped.longestLine, shaped.height, shaped.lines, shaped.brokenWords};
}

TextLayout TextRenderer::Layout(std::string_view text, const TextStyle& style) {
    Impl& impl = *_impl;
    const int size = std::clamp(style.size, kMinSize, kMaxSize);
    // The pointer survives the TextTexture calls below, because they change the texture cache and
    // not the layout cache.
    const ShapedLayout* shaped = &impl.Shaped(text, style, size);

    TextLayout layout;
    layout.width = shaped->width;
    layout.height = shaped->height;
    layout.lines = shaped->lines;
    layout.runs.reserve(shaped->runs.size());
    for (const ShapedRun& run : shaped->runs) {
        TextRun out;
        out.dest = run.dest;
        out.color = run.color;
        if (run.glyph) {
            // A copy of the atlas sprite, so clearing the name leaves the atlas untouched.
            out.sprite = *run.glyph;
            out.sprite.name.clear();
            out.emoji = true;
        } else {
            const Texture& texture = impl.TextTexture(run.content, size, run.bold);
            out.sprite.texture = &texture;
            out.sprite.source = {0, 0, texture.Width(), texture.Height()};
            // Draw text pixel for pixel: scaling would blur it.
            out.dest.w = float(texture.Width());
            out.dest.h = float(texture.Height());
        }
        layout.runs.push_back(std::move(out));
    }
    return layout;
}

SDL_FPoint TextRenderer::Measure(std::string_view text, const TextStyle& style) {
    // Goes through the full Layout, so it renders missing textures as well, and its width is the
    // wrap width when wrapping is on.
    const TextLayout layout = Layout(text, style);
    return {layout.width, layout.height};
}

TextLayout TextRenderer::Draw(DrawList& list, std::string_view text, const TextStyle& style, SDL_FPoint anchor, float z,
                              VerticalAlign vertical, DrawSpace space) {
    TextLayout layout = Layout(text, style);
    // Only the anchor passes through the camera; the text keeps its size in screen pixels at any
    // zoom.
    const SDL_FPoint at = space == DrawSpace::World ? list.Camera().WorldToScreen(anchor) : anchor;
    SDL_FPoint topLeft = at;
    // The anchor marks the middle or the right edge of the layout's full width, the same width the
    // lines were aligned in.
    if (style.align == TextAlign::Center) topLeft.x -= layout.width * 0.5f;
    if (style.align == TextAlign::Right) topLeft.x -= layout.width;
    if (vertical == VerticalAlign::Middle) topLeft.y -= layout.height * 0.5f;
    if (vertical == VerticalAlign::Bottom) topLeft.y -= layout.height;
    // Whole pixels keep glyph edges crisp.
    topLeft = {std::round(topLeft.x), std::round(topLeft.y)};
    Submit(list, layout, topLeft, z, style.shadow);
    return layout;
}

void TextRenderer::Submit(DrawList& list, const TextLayout& layout, SDL_FPoint topLeft, float z,
                          const std::optional<TextShadow>& shadow, Uint8 alpha) {
    auto scaled = [alpha](SDL_Color c) {
        c.a = Uint8(unsigned(c.a) * alpha / 255);
        return c;
    };
    // All shadows are added before the first letter, so a shadow is never submitted after the
    // neighbouring run it may overlap.
    if (shadow) {
        for (const TextRun& run : layout.runs) {
            if (run.emoji) continue;
            SDL_Color c = shadow->color;
            // The shadow fades with its run and then with `alpha`: a shadow of 128 on a run of 128
            // gives 64 before `alpha` is applied.
            c.a = Uint8(unsigned(c.a) * run.color.a / 255);
            list.AddImage(run.sprite,
                          {topLeft.x + run.dest.x + shadow->offset.x, topLeft.y + run.dest.y + shadow->offset.y,
                           run.dest.w, run.dest.h},
                          scaled(c), z);
        }
    }
    for (const TextRun& run : layout.runs)
        list.AddImage(run.sprite, {topLeft.x + run.dest.x, topLeft.y + run.dest.y, run.dest.w, run.dest.h},
                      scaled(run.color), z);
}

void TextRenderer::NextFrame() {
    Impl& impl = *_impl;
    // Advancing first makes everything used in the frame just finished eligible for eviction,
    // which is why this must wait until that frame's draw list has been flushed.
    ++impl.frame;
    impl.textures.Evict(impl.frame);
    impl.layouts.Evict(impl.frame);
}

std::size_t TextRenderer::CachedTextures() const { return _impl->textures.Size(); }
std::size_t TextRenderer::Capacity() const { return _impl->textures.Capacity(); }
// The regular font's own line distance, without a style's lineSpacing. It may open the font at
// this size and so can throw RenderError.
int TextRenderer::LineHeight(int size) const {
    return TTF_FontLineSkip(_impl->Font(std::clamp(size, kMinSize, kMaxSize), false));
}

}  // namespace engine
