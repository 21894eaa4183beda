/*
 * Passes sprite paths to an image, found on first use if none was authored.
 */
#include "game/ui/UiSpriteImage.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiImage.h"

namespace game {

REGISTER_COMPONENT(UiSpriteImage, engine::Component);

void UiSpriteImage::Fields(engine::FieldVisitor& v, UiSpriteImage& self) { v("_image", self._image); }

void UiSpriteImage::SetSprite(const std::string& spritePath) {
    if (engine::UiImage* image = Target()) image->setSprite(spritePath);
}

// Stores the image once found; until then each SetSprite searches again, logs the warning and
// loses its path.
engine::UiImage* UiSpriteImage::Target() {
    if (!_image) _image = GetComponent<engine::UiImage>();
    if (!_image) engine::Log::Warning("UiSpriteImage on '" + gameObject().name() + "': no Image to show the sprite on");
    return _image;
}

}  // namespace game
