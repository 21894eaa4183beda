#pragma once
// The saved "affector_indexes_info" text read into flags: pieces split at spaces (empty pieces,
// from doubled or edge spaces, are skipped), "1" reads as bought and any other piece as 0. Any
// text reads; `foreign` tells that some piece was neither "0" nor "1", so the caller can log it.
#include <string_view>
#include <vector>

namespace game {

struct AffectorIndexesInfo {
    std::vector<int> flags;
    bool foreign = false;

    static AffectorIndexesInfo Parse(std::string_view text);
};

}  // namespace game
