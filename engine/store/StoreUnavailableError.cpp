/*
 * Joins path, reason and advice into the one text that what() returns.
 */
#include "engine/store/StoreUnavailableError.h"

#include <utility>

namespace engine {
namespace {

std::string Message(const std::filesystem::path& path, std::string_view reason, std::string_view advice) {
    std::string text = "The saved game \"" + path.string() + "\" ";
    text.append(reason);
    text.append(". ");
    text.append(advice);
    return text;
}

}  // namespace

// The base is built before _path, so Message still sees the whole path; only then is it moved.
StoreUnavailableError::StoreUnavailableError(std::filesystem::path path, std::string_view reason,
                                             std::string_view advice)
    : std::runtime_error(Message(path, reason, advice)), _path(std::move(path)) {}

}  // namespace engine
