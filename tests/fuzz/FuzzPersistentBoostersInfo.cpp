// The saved "persistent_boosters_info" ("id=level id=level"): any text is read or refused, and
// what is read has a name and no spaces in each id.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/upgrades/PersistentBoostersHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto levels = game::PersistentBoostersHandler::ParseLevels(text);
    if (levels)
        for (const auto& [id, level] : *levels)
            if (id.empty() || id.find(' ') != std::string::npos) std::abort();
    return 0;
}
