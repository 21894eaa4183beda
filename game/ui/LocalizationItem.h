#pragma once
// One entry of the localisation table: a text id and its texts in ELocalization order.
#include <string>
#include <vector>

namespace game {

struct LocalizationItem {
    std::string id;
    std::vector<std::string> localizations;
};

}  // namespace game
