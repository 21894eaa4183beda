#pragma once
// An interface image whose sprite the game switches by path (the level bar's fill). The image
// is the authored one, else the one on this object.
//   { "type": "UiSpriteImage", "fields": { "_image": {"ref": 8, "component": "Image"} } }
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/core/orders/ISpriteImage.h"

namespace engine {
class UiImage;
}

namespace game {

class UiSpriteImage : public engine::Component, public ISpriteImage {
public:
    void SetSprite(const std::string& spritePath) override;

    static void Fields(engine::FieldVisitor& v, UiSpriteImage& self);

private:
    engine::UiImage* Target();

    engine::UiImage* _image = nullptr;
};

}  // namespace game
