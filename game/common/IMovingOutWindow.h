#pragma once
// The moving-out (expansion) window as a restaurant's task manager view talks to it: it is told
// which restaurant this is, which comes next and the lines' maximum level when the level comes
// up, and it enables its expansion button once every line is at its maximum level.
#include <string>

namespace game {

class IMovingOutWindow {
public:
    virtual ~IMovingOutWindow() = default;
    virtual void Initialize(const std::string& currentBranchName, const std::string& newBranchName, int maxLevel) = 0;
    virtual void EnableExpansionButton() = 0;

protected:
    IMovingOutWindow() = default;
    IMovingOutWindow(const IMovingOutWindow&) = default;
    IMovingOutWindow& operator=(const IMovingOutWindow&) = default;
};

}  // namespace game
