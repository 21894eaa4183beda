/*
 * Turns markup with bold and colour tags into styled spans in a single pass. Parse gathers
 * characters in a buffer and flushes it as a span whenever a recognised tag is about to change the
 * style. Anything it does not recognise stays in the text as written, so bad markup never raises
 * an error. PlainText joins the text of the same spans.
 */
#include "engine/render/RichText.h"

namespace engine {
namespace {

// Returns -1 for a non-hex character, which ParseColor rules out before doing any arithmetic.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool SameColor(const std::optional<SDL_Color>& a, const std::optional<SDL_Color>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || (a->r == b->r && a->g == b->g && a->b == b->b && a->a == b->a);
}

}  // namespace

std::optional<SDL_Color> RichText::ParseColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;
    for (char c : text)
        if (HexDigit(c) < 0) return std::nullopt;
    auto pair = [&](std::size_t i) { return Uint8(HexDigit(text[i]) * 16 + HexDigit(text[i + 1])); };
    if (text.size() == 3) {
        // Multiplying by 17 doubles the digit, so "f80" becomes 255, 136, 0.
        auto one = [&](std::size_t i) { return Uint8(HexDigit(text[i]) * 17); };
        return SDL_Color{one(0), one(1), one(2), 255};
    }
    return SDL_Color{pair(0), pair(2), pair(4), text.size() == 8 ? pair(6) : Uint8(255)};
}

std::vector<RichSpan> RichText::Parse(std::string_view markup) {
    std::vector<RichSpan> spans;
    // Colours form a stack, so closing one restores the colour around it; bold needs only a depth.
    // The two are tracked separately and may close in either order.
    std::vector<SDL_Color> colors;
    int boldDepth = 0;
    std::string current;
    auto currentColor = [&]() -> std::optional<SDL_Color> {
        if (colors.empty()) return std::nullopt;
        return colors.back();
    };
    // Uses the style in force at the moment of the call, so it has to run before a tag changes the
    // depth or the stack. Text matching the previous span's style is appended to that span.
    auto emit = [&] {
        if (current.empty()) return;
        const std::optional<SDL_Color> color = currentColor();
        const bool bold = boldDepth > 0;
        if (!spans.empty() && spans.back().bold == bold && SameColor(spans.back().color, color))
            spans.back().text += current;
        else spans.push_back({current, color, bold});
        current.clear();
    };

    std::size_t i = 0;
    while (i < markup.size()) {
        if (markup[i] != '<') {
            current += markup[i++];
            continue;
        }
        const std::size_t close = markup.find('>', i + 1);
        // With no closing bracket left, no further tag is possible and the rest is literal text.
        if (close == std::string_view::npos) {
            current += markup.substr(i);
            break;
        }
        const std::string_view tag = markup.substr(i + 1, close - i - 1);
        bool understood = true;
        if (tag == "b") {
            emit();
            ++boldDepth;
        } else if (tag == "/b" && boldDepth > 0) {
            emit();
            --boldDepth;
        } else if (tag == "/color" && !colors.empty()) {
            emit();
            colors.pop_back();
        } else if (tag.starts_with("color=")) {
            std::string_view value = tag.substr(6);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            const std::optional<SDL_Color> color = ParseColor(value);
            // ParseColor accepts digits without '#', but a tag must include it.
            if (color && !value.empty() && value.front() == '#') {
                emit();
                colors.push_back(*color);
            } else {
                understood = false;
            }
        } else {
            understood = false;
        }
        if (understood) {
            i = close + 1;
        } else {
            // Only the bracket becomes text and scanning resumes right after it, so a valid tag
            // inside the rejected stretch is still found.
            current += '<';
            ++i;
        }
    }
    // Flushes the tail; a tag left open simply lasts to the end.
    emit();
    return spans;
}

std::string RichText::PlainText(std::string_view markup) {
    std::string plain;
    for (const RichSpan& span : Parse(markup)) plain += span.text;
    return plain;
}

}  // namespace engine
