#pragma once
// Splitting text into runs of ordinary characters and emoji. SDL_ttf draws one font per
// call and has no fallback, so letters go to the text font and each emoji (with its skin
// tone, variation selector and zero-width-joiner parts) to the colour emoji font.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextSegment {
    std::string_view text;
    bool emoji = false;  // one emoji sequence per segment
};

class EmojiText {
public:
    // Decodes the code point at `pos` and advances past it; malformed UTF-8 yields U+FFFD
    // and skips one byte.
    static char32_t NextCodePoint(std::string_view text, std::size_t& pos);
    // Code points drawn in colour by default (not those that need a variation selector).
    static bool IsEmojiPresentation(char32_t cp);
    // Ordinary-text segments hold every character between emoji, spaces included; each
    // emoji sequence gets a segment of its own. Segments point into `text`.
    static std::vector<TextSegment> Split(std::string_view text);
};

}  // namespace engine
