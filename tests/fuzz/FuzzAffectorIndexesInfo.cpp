// The saved "affector_indexes_info" ("0 1 0"): any text reads, every flag is 0 or 1, there is at
// most one flag per two characters, and flags read without a foreign piece write back to the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/upgrades/AffectorIndexesInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto info = game::AffectorIndexesInfo::Parse(text);
    if (info.flags.size() > (size + 1) / 2) std::abort();
    std::string written;
    for (const int flag : info.flags) {
        if (flag != 0 && flag != 1) std::abort();
        if (!written.empty()) written += ' ';
        written += std::to_string(flag);
    }
    if (!info.foreign) {
        const auto again = game::AffectorIndexesInfo::Parse(written);
        if (again.foreign || again.flags != info.flags) std::abort();
    }
    return 0;
}
