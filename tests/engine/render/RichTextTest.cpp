/*
 * Checks that RichText splits label markup into flat runs of text, each with an optional colour
 * and a bold flag. A table pairs markup with the expected runs, and one loop parses and compares
 * them field by field. Nested tags, neighbouring runs of equal style, malformed tags and empty
 * results are covered there, while single colour values and tag stripping have their own test.
 */
#include "engine/render/RichText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct SpanExpectation {
    std::string text;
    int color;  // 0xRRGGBB, or -1 for the label's own colour
    bool bold;
};

struct MarkupCase {
    const char* markup;
    std::vector<SpanExpectation> spans;
};

// Packs the colour as 0xRRGGBB and ignores alpha. A span without a colour gives -1, which no
// packed colour can equal, so black stays distinct from unset.
int ColorOf(const RichSpan& span) {
    return span.color ? (span.color->r << 16) | (span.color->g << 8) | span.color->b : -1;
}

TEST(RichTextTest, ParsesColourAndBoldMarkup) {
    const MarkupCase cases[] = {
        {"plain", {{"plain", -1, false}}},
        {"Earn <color=#30A700>+12a</color> now",
         {{"Earn ", -1, false}, {"+12a", 0x30A700, false}, {" now", -1, false}}},
        {"<b>Bold</b> text", {{"Bold", -1, true}, {" text", -1, false}}},
        {"<color=#FF0000>red <color=#00FF00>green</color> red</color>",
         {{"red ", 0xFF0000, false}, {"green", 0x00FF00, false}, {" red", 0xFF0000, false}}},
        {"<color=#112233><b>both</b></color>", {{"both", 0x112233, true}}},
        {"<b><b>deep</b> still</b> no", {{"deep still", -1, true}, {" no", -1, false}}},
        {"<color=\"#0000FF\">quoted</color>", {{"quoted", 0x0000FF, false}}},
        {"<color=#abc>short</color>", {{"short", 0xAABBCC, false}}},
        // Not markup: shown as written.
        {"a < b > c", {{"a < b > c", -1, false}}},
        {"stray </b> and </color>", {{"stray </b> and </color>", -1, false}}},
        {"<color=#GG0000>bad</color>", {{"<color=#GG0000>bad</color>", -1, false}}},
        {"<i>unknown</i>", {{"<i>unknown</i>", -1, false}}},
        {"open <b", {{"open <b", -1, false}}},
        {"<color=#FF0000>never closed", {{"never closed", 0xFF0000, false}}},
        {"", {}},
        {"<b></b>", {}},
    };
    for (const MarkupCase& c : cases) {
        SCOPED_TRACE(c.markup);
        const std::vector<RichSpan> spans = RichText::Parse(c.markup);
        // Stops the test on a mismatch, which keeps the index below valid for both lists.
        ASSERT_EQ(spans.size(), c.spans.size());
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.spans[i].text);
            EXPECT_EQ(ColorOf(spans[i]), c.spans[i].color);
            EXPECT_EQ(spans[i].bold, c.spans[i].bold);
        }
    }
}

TEST(RichTextTest, ColourValues) {
    EXPECT_EQ(RichText::ParseColor("#30A700")->g, 0xA7);
    // The leading # is optional, and eight digits carry alpha in the last pair; with six, alpha is
    // 255.
    EXPECT_EQ(RichText::ParseColor("30A70080")->a, 0x80);
    EXPECT_EQ(RichText::ParseColor("#30A700")->a, 255);
    // Five digits, an empty string and a non-hex digit each give no colour.
    EXPECT_FALSE(RichText::ParseColor("#30A70"));
    EXPECT_FALSE(RichText::ParseColor(""));
    EXPECT_FALSE(RichText::ParseColor("#12345Z"));
    EXPECT_EQ(RichText::PlainText("a<b>b</b><color=#fff>c</color>"), "abc");
}

}  // namespace
}  // namespace engine
