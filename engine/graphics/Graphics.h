#pragma once
// What drawing needs, bundled: the device, named sprites, emoji, text and the frame's draw
// list. Present only when the game renders (a window, or frames for screenshots); headless
// runs have none and renderable components simply draw nothing.
#include <memory>

#include "engine/render/Camera2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/EmojiAtlas.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

class Graphics {
public:
    explicit Graphics(const RenderDeviceOptions& options);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    RenderDevice& device() { return *_device; }
    TextureCache& textures() { return *_textures; }
    EmojiAtlas& emoji() { return *_emoji; }
    TextRenderer& text() { return *_text; }
    DrawList& drawList() { return _drawList; }
    // The world camera of the frame being drawn.
    const Camera2D& camera() const { return _camera; }
    void setCamera(const Camera2D& camera) {
        _camera = camera;
        _drawList.SetCamera(camera);
    }
    // A sprite by name, or null (logged once per name) when no art was registered for it.
    const Sprite* FindSprite(std::string_view name);

private:
    std::unique_ptr<RenderDevice> _device;
    std::unique_ptr<TextureCache> _textures;
    std::unique_ptr<EmojiAtlas> _emoji;
    std::unique_ptr<TextRenderer> _text;
    DrawList _drawList;
    Camera2D _camera;
    std::vector<std::string> _reportedMissing;
};

// Components that draw themselves implement this; the scene renderer calls it for every
// active and enabled one, once per drawn frame.
class IRenderable {
public:
    virtual ~IRenderable() = default;
    virtual void Render(Graphics& graphics) = 0;
};

}  // namespace engine
