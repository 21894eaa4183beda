#include "engine/store/StorePaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string_view Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

// $HOME, or the account's home directory when HOME is unset (as under some service managers).
std::string_view HomeFolder() {
    std::string_view home = Environment("HOME");
    if (!home.empty()) return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) return entry->pw_dir;
    return {};
}

// A name that is not one folder would put the save somewhere else entirely.
void CheckFolderName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        throw std::invalid_argument("the save folder must be one plain folder name, not '" + std::string(name) + "'");
}

}  // namespace

std::filesystem::path StorePaths::DataFolderFor(std::string_view xdgDataHome, std::string_view home,
                                                std::string_view folderName) {
    CheckFolderName(folderName);
    std::filesystem::path base;
    if (!xdgDataHome.empty() && std::filesystem::path(xdgDataHome).is_absolute()) {
        base = std::filesystem::path(xdgDataHome);
    } else if (!home.empty()) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        // No home at all: the working folder is the only place left to keep a save.
        base = std::filesystem::path(".local") / "share";
    }
    return base / folderName;
}

std::filesystem::path StorePaths::DataFolder(std::string_view folderName) {
    const std::string_view home = HomeFolder();
    if (home.empty()) Log::Warning("No home folder is known; saved state goes under the working folder");
    std::filesystem::path folder = DataFolderFor(Environment("XDG_DATA_HOME"), home, folderName);

    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error) {
            Log::Error("Cannot create the data folder \"" + folder.string() + "\": " + error.message());
        } else {
            // The save is the player's own: keep it from other accounts.
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace, error);
        }
    }
    return folder;
}

std::filesystem::path StorePaths::SaveFile(std::string_view folderName) {
    return DataFolder(folderName) / kSaveFileName;
}

}  // namespace engine
