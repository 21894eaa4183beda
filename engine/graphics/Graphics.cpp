/*
 * Builds the drawing services on one another and looks up sprites by name, remembering the missing
 * names so that a lookup repeated every frame warns once.
 */
#include "engine/graphics/Graphics.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// Members are built in declaration order, later ones from earlier ones, and destroyed in reverse,
// so the device outlives its users.
Graphics::Graphics(const RenderDeviceOptions& options)
    : _device(std::make_unique<RenderDevice>(options)),
      _textures(std::make_unique<TextureCache>(*_device)),
      _emoji(std::make_unique<EmojiAtlas>(*_textures)),
      _text(std::make_unique<TextRenderer>(*_device, _emoji.get())) {}

const Sprite* Graphics::FindSprite(std::string_view name) {
    if (name.empty()) return nullptr;
    if (const Sprite* s = _textures->FindSprite(name)) return s;
    if (std::find(_reportedMissing.begin(), _reportedMissing.end(), name) == _reportedMissing.end()) {
        _reportedMissing.emplace_back(name);
        Log::Warning("No sprite named \"" + std::string(name) + "\"");
    }
    return nullptr;
}

}  // namespace engine
