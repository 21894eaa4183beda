#pragma once
// Components that add facts to the summary printed at the end of a headless run, one
// "name: value" line each. The summary is the contract of the simulator and its checks.
#include <string>
#include <utility>
#include <vector>

namespace game {

using SummaryLines = std::vector<std::pair<std::string, std::string>>;

class ISummaryProvider {
public:
    virtual ~ISummaryProvider() = default;
    virtual void AddSummary(SummaryLines& lines) const = 0;
};

}  // namespace game
