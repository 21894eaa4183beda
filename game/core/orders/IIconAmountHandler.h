#pragma once
// An icon slot of a speech bubble: a picture with a count below it. The interface layer draws
// it; the slot is shown or hidden through its own scene object.
#include <string>

namespace game {

class IIconAmountHandler {
public:
    virtual ~IIconAmountHandler() = default;
    // Shows the sprite at `spritePath` (a path among the game's resources) and `amount` in
    // decimal; a negative amount hides the count.
    virtual void Set(const std::string& spritePath, int amount) = 0;
};

}  // namespace game
