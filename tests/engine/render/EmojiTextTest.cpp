/*
 * Checks how a string is cut into runs of plain text and single emoji, and how UTF-8 is decoded
 * underneath. Split is compared with tables of expected segments, then fed broken bytes to show
 * that its segments still cover the whole input. NextCodePoint is driven directly, moving a
 * position forward through the string.
 */
#include "engine/render/EmojiText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Segments are listed in reading order. Neighbouring text characters share one segment, while each
// emoji sequence has its own, even directly after another emoji.
struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::pair<std::string, bool>> segments;  // text, emoji
};

TEST(EmojiTextTest, SplitsTextAndEmojiSequences) {
    const SplitCase cases[] = {
        {"plain", "Hello", {{"Hello", false}}},
        {"cyrillic is text", "Привет, мир", {{"Привет, мир", false}}},
        {"emoji inside", "Tip \u2615!", {{"Tip ", false}, {"\u2615", true}, {"!", false}}},
        {"zwj cook is one", "\U0001F9D1\u200D\U0001F373x", {{"\U0001F9D1\u200D\U0001F373", true}, {"x", false}}},
        {"skin tone is one", "\U0001F9D1\U0001F3FD", {{"\U0001F9D1\U0001F3FD", true}}},
        {"two emoji are two", "\U0001FA99\U0001F48E", {{"\U0001FA99", true}, {"\U0001F48E", true}}},
        {"heart with selector", "\u2764\uFE0F 5", {{"\u2764\uFE0F", true}, {" 5", false}}},
        {"heart without selector stays text", "\u2764 5", {{"\u2764 5", false}}},
        {"text selector keeps text", "\u2615\uFE0E", {{"\u2615\uFE0E", false}}},
        {"keycap", "1\uFE0F\u20E3 go", {{"1\uFE0F\u20E3", true}, {" go", false}}},
        {"digit with selector only", "1\uFE0F", {{"1\uFE0F", false}}},
        {"flag pair",
         "\U0001F1F7\U0001F1FA\U0001F1EC\U0001F1E7",
         {{"\U0001F1F7\U0001F1FA", true}, {"\U0001F1EC\U0001F1E7", true}}},
        {"family zwj chain",
         "\U0001F468\u200D\U0001F469\u200D\U0001F467",
         {{"\U0001F468\u200D\U0001F469\u200D\U0001F467", true}}},
        {"trailing joiner", "\U0001F9D1\u200D", {{"\U0001F9D1", true}, {"\u200D", false}}},
        {"empty", "", {}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TextSegment> segments = EmojiText::Split(c.text);
        // Fatal on mismatch, so the loop cannot index past the expected list.
        ASSERT_EQ(segments.size(), c.segments.size());
        for (std::size_t i = 0; i < segments.size(); ++i) {
            EXPECT_EQ(std::string(segments[i].text), c.segments[i].first);
            EXPECT_EQ(segments[i].emoji, c.segments[i].second);
        }
    }
}

TEST(EmojiTextTest, MalformedUtf8IsTextAndNeverReadsPastTheEnd) {
    // In order: a cut four-byte sequence, a cut two-byte one, bytes that never occur in UTF-8, a
    // valid character followed by a lone lead byte, a surrogate and an overlong form.
    const std::string inputs[] = {"\xF0\x9F", "a\xC3", "\xFF\xFE", "\xE2\x98\x95\xF0", "\xED\xA0\x80", "\xC0\xAF"};
    for (const std::string& input : inputs) {
        std::size_t covered = 0;
        // Summed lengths equal to the input size show that no byte is lost or reported twice.
        for (const TextSegment& s : EmojiText::Split(input)) covered += s.text.size();
        EXPECT_EQ(covered, input.size());
        // The longest input has 4 bytes, so 16 steps are ample. The cap turns a decoder that fails
        // to advance into a failed check instead of an endless loop.
        std::size_t pos = 0, steps = 0;
        while (pos < input.size() && steps++ < 16) EmojiText::NextCodePoint(input, pos);
        EXPECT_EQ(pos, input.size());
    }
    // NextCodePoint advances pos, so it is set back to 0 before each new string.
    std::size_t pos = 0;
    EXPECT_EQ(EmojiText::NextCodePoint("\xED\xA0\x80", pos), char32_t(0xFFFD));  // a surrogate
    pos = 0;
    EXPECT_EQ(EmojiText::NextCodePoint("\xC0\xAF", pos), char32_t(0xFFFD));  // overlong '/'
    pos = 0;
    EXPECT_EQ(EmojiText::NextCodePoint("\xE2\x98\x95", pos), char32_t(0x2615));
    EXPECT_EQ(pos, 3u);
}

}  // namespace
}  // namespace engine
