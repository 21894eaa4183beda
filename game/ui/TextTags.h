#pragma once
// Localised texts carry tags such as "{level}" or "{version}" where a value goes.
#include <string>
#include <string_view>

namespace game {

// `pattern` with every occurrence of `tag` replaced by `value`; other text is kept as it is.
std::string ReplaceTag(std::string_view pattern, std::string_view tag, std::string_view value);

}  // namespace game
