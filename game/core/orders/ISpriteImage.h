#pragma once
// An interface image whose sprite the game switches, named by its resource path (the fill of
// the level-progress bar turns gold once every line is at its maximum level).
#include <string>

namespace game {

class ISpriteImage {
public:
    virtual ~ISpriteImage() = default;
    virtual void SetSprite(const std::string& spritePath) = 0;

protected:
    ISpriteImage() = default;
    ISpriteImage(const ISpriteImage&) = default;
    ISpriteImage& operator=(const ISpriteImage&) = default;
};

}  // namespace game
