/*
 * Fills in tags in one pass over the pattern; inserted values are not searched again.
 */
#include "game/ui/TextTags.h"

namespace game {

std::string ReplaceTag(std::string_view pattern, std::string_view tag, std::string_view value) {
    // An empty tag would match without advancing, so the loop would never end.
    if (tag.empty()) return std::string(pattern);
    std::string text;
    std::size_t start = 0;
    for (std::size_t at = pattern.find(tag); at != std::string_view::npos; at = pattern.find(tag, start)) {
        text.append(pattern.substr(start, at - start)).append(value);
        start = at + tag.size();
    }
    text.append(pattern.substr(start));
    return text;
}

}  // namespace game
