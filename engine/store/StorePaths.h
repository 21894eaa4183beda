#pragma once
// Where the saved state lives: the game's folder in the per-user data folder of the XDG
// base-directory rules, $XDG_DATA_HOME/<folder>, or ~/.local/share/<folder> when that is unset.
// The game names its folder; it is one plain folder name (not empty, ".", ".." or with a '/'),
// else std::invalid_argument.
#include <filesystem>
#include <string_view>

namespace engine {

class StorePaths {
public:
    static constexpr std::string_view kSaveFileName = "save.db";

    // The game's data folder for the current user, created (owner-only) if missing. A folder
    // that cannot be created is logged; the path is returned all the same.
    static std::filesystem::path DataFolder(std::string_view folderName);
    // DataFolder(folderName) / "save.db".
    static std::filesystem::path SaveFile(std::string_view folderName);

    // The folder for the given environment values (empty = unset), without touching the
    // disk. A relative XDG_DATA_HOME is ignored, as the XDG rules require.
    static std::filesystem::path DataFolderFor(std::string_view xdgDataHome, std::string_view home,
                                               std::string_view folderName);
};

}  // namespace engine
