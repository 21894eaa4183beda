/*
 * Keeps named textures and the named sprites that point into them. Each texture sits in its own
 * heap allocation, so its address survives growth of the map and replacement of its contents, and
 * sprites can hold plain pointers to it. Adding a texture also provides a sprite of the same name,
 * and removing one takes its sprites along.
 */
#include "engine/render/TextureCache.h"

#include <vector>

namespace engine {

Texture& TextureCache::AddTexture(const std::string& name, Texture texture) {
    auto it = _textures.find(name);
    if (it == _textures.end()) {
        it = _textures.emplace(name, std::make_unique<Texture>(std::move(texture))).first;
    } else {
        // Read before the move assignment overwrites it, since the test below needs the old size.
        // Replacing 64x64 with 128x128 turns a source of 0,0,64,64 into 0,0,128,128, while a crop
        // of 0,0,32,32 stays as it was.
        const SDL_Point oldSize = it->second->Size();
        *it->second = std::move(texture);
        // The whole-texture sprite of that name follows the new size.
        auto whole = _sprites.find(name);
        if (whole != _sprites.end()) {
            SDL_Rect& src = whole->second.source;
            if (whole->second.texture == it->second.get() && src.x == 0 && src.y == 0 && src.w == oldSize.x &&
                src.h == oldSize.y)
                src = {0, 0, it->second->Width(), it->second->Height()};
        }
    }
    // A sprite already registered under this name is kept, even if it shows another texture.
    if (!_sprites.contains(name)) _sprites.emplace(name, Sprite::Whole(name, *it->second));
    return *it->second;
}

Texture& TextureCache::LoadTexture(const std::string& name, const std::string& path) {
    return AddTexture(name, Texture::Load(*_device, path));
}

const Texture* TextureCache::FindTexture(std::string_view name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second.get();
}

const Texture& TextureCache::GetTexture(std::string_view name) const {
    if (const Texture* t = FindTexture(name)) return *t;
    throw RenderError("texture '" + std::string(name) + "' is not in the cache");
}

// The map key overrides whatever name the sprite carried, and an existing entry is overwritten in
// place.
const Sprite& TextureCache::AddSprite(const std::string& name, Sprite sprite) {
    sprite.name = name;
    auto [it, inserted] = _sprites.insert_or_assign(name, std::move(sprite));
    return it->second;
}

const Sprite* TextureCache::FindSprite(std::string_view name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

const Sprite& TextureCache::GetSprite(std::string_view name) const {
    if (const Sprite* s = FindSprite(name)) return *s;
    throw RenderError("sprite '" + std::string(name) + "' is not in the cache");
}

bool TextureCache::RemoveTexture(std::string_view name) {
    auto it = _textures.find(name);
    if (it == _textures.end()) return false;
    const Texture* texture = it->second.get();
    // Sprites go first, whatever their names, because their pointers would dangle once the texture
    // is erased.
    std::erase_if(_sprites, [texture](const auto& entry) { return entry.second.texture == texture; });
    _textures.erase(it);
    return true;
}

bool TextureCache::RemoveSprite(std::string_view name) {
    auto it = _sprites.find(name);
    if (it == _sprites.end()) return false;
    _sprites.erase(it);
    return true;
}

}  // namespace engine
