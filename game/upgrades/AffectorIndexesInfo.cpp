/*
 * Cuts a text at its spaces and turns each non-empty piece into one flag.
 */
#include "game/upgrades/AffectorIndexesInfo.h"

#include <algorithm>

namespace game {

AffectorIndexesInfo AffectorIndexesInfo::Parse(std::string_view text) {
    AffectorIndexesInfo info;
    std::size_t start = 0;
    while (start <= text.size()) {
        // A missing space counts as the text's end: "1 0" gives pieces at 0 and 2, then start 4
        // ends the loop.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        if (piece != "0" && piece != "1") info.foreign = true;
        info.flags.push_back(piece == "1" ? 1 : 0);
    }
    return info;
}

}  // namespace game
