#pragma once
// The authored data files of the configuration tests: tests/game/config/data in the source tree.
#include <filesystem>

namespace config_test {

inline std::filesystem::path DataRoot() {
    return std::filesystem::path(BISTRO_ASSETS_DIR).parent_path() / "tests" / "game" / "config" / "data";
}

}  // namespace config_test
