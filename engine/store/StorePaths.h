#pragma once
// Where the saved state lives: the per-user data folder of the XDG base-directory rules,
// $XDG_DATA_HOME/corner-bistro, or ~/.local/share/corner-bistro when that is unset.
#include <filesystem>
#include <string_view>

namespace engine {

class StorePaths {
public:
    static constexpr std::string_view kFolderName = "corner-bistro";
    static constexpr std::string_view kSaveFileName = "save.db";

    // The data folder for the current user, created (owner-only) if missing. A folder that
    // cannot be created is logged; the path is returned all the same.
    static std::filesystem::path DataFolder();
    // DataFolder() / "save.db".
    static std::filesystem::path SaveFile();

    // The folder for the given environment values (empty = unset), without touching the
    // disk. A relative XDG_DATA_HOME is ignored, as the XDG rules require.
    static std::filesystem::path DataFolderFor(std::string_view xdgDataHome, std::string_view home);
};

}  // namespace engine
