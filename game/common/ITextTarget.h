#pragma once
// Anything that shows one line of text the game can replace: a label of the interface toolkit,
// a text mesh in the world. Localised elements write their texts through it.
#include <string>

namespace game {

class ITextTarget {
public:
    virtual ~ITextTarget() = default;
    virtual void SetText(const std::string& text) = 0;

protected:
    ITextTarget() = default;
    ITextTarget(const ITextTarget&) = default;
    ITextTarget& operator=(const ITextTarget&) = default;
};

}  // namespace game
