#pragma once
// The markup of interface labels: <color=#30A700>…</color> (also #RGB, #RRGGBBAA and a quoted
// value) and <b>…</b>, nested freely. A tag that is not one of these, or a closing tag with
// nothing open, is shown as written, so mistakes in texts stay visible.
#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RichSpan {
    std::string text;
    std::optional<SDL_Color> color;  // absent: the label's own colour
    bool bold = false;
};

class RichText {
public:
    // Consecutive spans always differ in colour or weight; empty spans are dropped.
    static std::vector<RichSpan> Parse(std::string_view markup);
    // The spans' text without markup.
    static std::string PlainText(std::string_view markup);
    // "#RGB", "#RRGGBB" or "#RRGGBBAA" (the '#' optional).
    static std::optional<SDL_Color> ParseColor(std::string_view text);
};

}  // namespace engine
