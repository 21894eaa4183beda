#pragma once
// Textures and sprites by name ("Sprites/Icons/star"). The cache owns its
// textures; sprites point into them and stay valid until their texture is removed, also when
// a texture is replaced under the same name (the texture object is reused).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderDevice;

class TextureCache {
public:
    explicit TextureCache(RenderDevice& device) : _device(&device) {}
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    RenderDevice& Device() const { return *_device; }

    // Stores a texture under `name` and registers a whole-texture sprite of the same name
    // unless a sprite already uses it; an existing texture of that name is replaced in place.
    Texture& AddTexture(const std::string& name, Texture texture);
    // Loads an image file as texture `name`; the error names the file.
    Texture& LoadTexture(const std::string& name, const std::string& path);
    const Texture* FindTexture(std::string_view name) const;
    // Throws RenderError naming the missing texture.
    const Texture& GetTexture(std::string_view name) const;

    // Registers (or replaces) a sprite; its name is set to `name`.
    const Sprite& AddSprite(const std::string& name, Sprite sprite);
    const Sprite* FindSprite(std::string_view name) const;
    // Throws RenderError naming the missing sprite.
    const Sprite& GetSprite(std::string_view name) const;

    // Removes the texture and every sprite that points into it.
    bool RemoveTexture(std::string_view name);
    bool RemoveSprite(std::string_view name);

    std::size_t TextureCount() const { return _textures.size(); }
    std::size_t SpriteCount() const { return _sprites.size(); }
    // Every sprite name in unspecified order (tools, checks).
    template <class F>
    void ForEachSprite(F&& f) const {
        for (const auto& [name, sprite] : _sprites) f(sprite);
    }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class T>
    using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

    RenderDevice* _device;
    NameMap<std::unique_ptr<Texture>> _textures;
    NameMap<Sprite> _sprites;  // node-based: pointers to values survive rehashing
};

}  // namespace engine
