#pragma once
// Thrown when the saved state cannot be opened and the game must not start: the file is in use
// by another running copy, cannot be read or written, or is not one this version can read.
// Nothing on disk was changed. The message is meant for the player: it names the file, says why
// it cannot be used and what to do about it.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class StoreUnavailableError : public std::runtime_error {
public:
    // what() reads: The saved game "<path>" <reason>. <advice>
    StoreUnavailableError(std::filesystem::path path, std::string_view reason, std::string_view advice);

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace engine
