/*
 * Splits UTF-8 text into alternating stretches of plain text and single emoji, so that each emoji
 * sequence can be drawn as one picture. Split decodes one code point at a time, looks at the one
 * after it to decide whether an emoji starts there, and then extends that emoji over everything
 * that belongs to it. The decoder moves forward even on malformed bytes, which is what lets
 * scanning loops end.
 */
#include "engine/render/EmojiText.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr char32_t kZwj = 0x200D;
constexpr char32_t kVs16 = 0xFE0F;  // asks for the colour (emoji) look
constexpr char32_t kVs15 = 0xFE0E;  // asks for the text look
constexpr char32_t kKeycap = 0x20E3;

bool IsSkinTone(char32_t cp) { return cp >= 0x1F3FB && cp <= 0x1F3FF; }
// Tags follow a flag base and spell out a region, so they belong to the emoji before them.
bool IsTag(char32_t cp) { return cp >= 0xE0020 && cp <= 0xE007F; }
bool IsRegionalIndicator(char32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }

// Basic Multilingual Plane code points with Emoji_Presentation=Yes (Unicode emoji data);
// others there, such as ❤ or ⚙, are emoji only when followed by U+FE0F.
constexpr auto kBmpEmoji = std::to_array<char32_t>(
    {0x231A, 0x231B, 0x23E9, 0x23EA, 0x23EB, 0x23EC, 0x23F0, 0x23F3, 0x25FD, 0x25FE, 0x2614, 0x2615,
     0x2648, 0x2649, 0x264A, 0x264B, 0x264C, 0x264D, 0x264E, 0x264F, 0x2650, 0x2651, 0x2652, 0x2653,
     0x267F, 0x2693, 0x26A1, 0x26AA, 0x26AB, 0x26BD, 0x26BE, 0x26C4, 0x26C5, 0x26CE, 0x26D4, 0x26EA,
     0x26F2, 0x26F3, 0x26F5, 0x26FA, 0x26FD, 0x2705, 0x270A, 0x270B, 0x2728, 0x274C, 0x274E, 0x2753,
     0x2754, 0x2755, 0x2757, 0x2795, 0x2796, 0x2797, 0x27B0, 0x27BF, 0x2B1B, 0x2B1C, 0x2B50, 0x2B55});

}  // namespace

// Requires pos to be inside the text. Malformed input yields U+FFFD and advances a single byte, so
// decoding picks up again at the next possible lead byte. For example E2 9D A4 gives 2, then 0x9D,
// then 0x2764, and advances three bytes.
char32_t EmojiText::NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b0 = byte(pos);
    int length = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++pos;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // Checked before the continuation bytes are read, which would otherwise go past the end. A
    // text ending in E2 9D yields U+FFFD twice, once per byte.
    if (pos + std::size_t(length) > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char b = byte(pos + std::size_t(i));
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by sequence length: C0 80 decodes to 0, below the two-byte minimum of
    // 0x80, and is refused.
    if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += std::size_t(length);
    return cp;
}

// Answers for a code point with no selector after it. Whole ranges are accepted, so skin tones
// standing alone count too, as they lie within the first range.
bool EmojiText::IsEmojiPresentation(char32_t cp) {
    if (cp >= 0x1F300 && cp <= 0x1F5FF) return true;  // symbols and pictographs
    if (cp >= 0x1F600 && cp <= 0x1F64F) return true;  // faces
    if (cp >= 0x1F680 && cp <= 0x1F6FF) return true;  // transport
    if (cp >= 0x1F900 && cp <= 0x1FAFF) return true;  // supplemental and extended-A
    if (cp == 0x1F004 || cp == 0x1F0CF || cp == 0x1F18E || (cp >= 0x1F191 && cp <= 0x1F19A)) return true;
    if (cp >= 0x1F201 && cp <= 0x1F251) return true;
    if (IsRegionalIndicator(cp)) return true;
    return std::find(kBmpEmoji.begin(), kBmpEmoji.end(), cp) != kBmpEmoji.end();
}

// The segments cover the input in order without gaps, and empty text gives none. textStart marks
// the first byte not yet put in a segment.
std::vector<TextSegment> EmojiText::Split(std::string_view text) {
    std::vector<TextSegment> segments;
    std::size_t textStart = 0;
    std::size_t pos = 0;
    // Past the end this returns 0, which matches none of the classes tested below, so callers need
    // no separate end check.
    auto peek = [&](std::size_t at, std::size_t& next) {
        next = at;
        return at < text.size() ? NextCodePoint(text, next) : char32_t(0);
    };
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t cp = NextCodePoint(text, pos);
        std::size_t after = 0;
        const char32_t following = peek(pos, after);
        const bool keycapBase = (cp >= '0' && cp <= '9') || cp == '#' || cp == '*';
        bool isEmoji = false;
        if (following == kVs15) {
            isEmoji = false;
        } else if (following == kVs16) {
            // After this selector any code point beyond ASCII counts as emoji, while a letter such
            // as "A" stays text.
            isEmoji = cp > 0x7F || keycapBase;
            // A keycap needs U+20E3 after the selector; a bare "1" + VS16 stays text.
            if (keycapBase) {
                std::size_t afterKeycap = 0;
                isEmoji = peek(after, afterKeycap) == kKeycap;
            }
        } else if (keycapBase && following == kKeycap) {
            isEmoji = true;
        } else {
            isEmoji = IsEmojiPresentation(cp);
        }
        // Leaving textStart alone lets the plain stretch grow until the next emoji or the end.
        if (!isEmoji) continue;

        // Extend over modifiers, selectors, joined parts, keycaps, tags and flag pairs.
        std::size_t end = pos;
        // Only one partner may join, so four indicators in a row become two flags of two rather
        // than one long segment.
        bool regionalPairOpen = IsRegionalIndicator(cp);
        while (end < text.size()) {
            std::size_t next = 0;
            const char32_t c = peek(end, next);
            if (c == kVs16 || IsSkinTone(c) || c == kKeycap || IsTag(c)) {
                end = next;
            } else if (regionalPairOpen && IsRegionalIndicator(c)) {
                end = next;
                regionalPairOpen = false;
            } else if (c == kZwj) {
                std::size_t joinedEnd = 0;
                // A joiner that ends the text has nothing to join, so it is left out of the emoji
                // and becomes plain text.
                if (next >= text.size()) break;
                peek(next, joinedEnd);
                // The joined part is taken without an emoji test, because signs such as U+2642 are
                // not emoji by themselves. Its own selector or skin tone is picked up on the next
                // pass: U+2764, U+FE0F, joiner, U+1F525 becomes one segment of 3 + 3 + 3 + 4 = 13
                // bytes.
                end = joinedEnd;
            } else {
                break;
            }
        }
        if (start > textStart) segments.push_back({text.substr(textStart, start - textStart), false});
        segments.push_back({text.substr(start, end - start), true});
        pos = end;
        textStart = end;
    }
    if (textStart < text.size()) segments.push_back({text.substr(textStart), false});
    return segments;
}

}  // namespace engine
