#pragma once
// The window and its 2D renderer. The game is authored for a portrait 540×960 logical
// screen: a visible window letterboxes that screen into whatever size the window has, a
// headless device draws into an offscreen texture of exactly that size so every frame can be
// read back (tests, screenshots, the simulator) without a display.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/ScaledCopyCache.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/SdlSession.h"

namespace engine {

enum class RendererKind {
    Software,     // SDL's software renderer: identical output everywhere, used for golden images
    Accelerated,  // the GPU renderer where there is one, the software renderer otherwise
};

struct RenderDeviceOptions {
    std::string title;  // the window's title: the game's name
    int logicalWidth = 540;
    int logicalHeight = 960;
    // Initial window size in screen coordinates; 0 = the logical size, shrunk to fit the display.
    int windowWidth = 0;
    int windowHeight = 0;
    // Hidden window, frames drawn into an offscreen texture of the logical size.
    bool headless = false;
    RendererKind renderer = RendererKind::Accelerated;
    bool vsync = true;
    // SDL video driver to start ("dummy", "offscreen", "x11"...); empty = SDL's choice or
    // the SDL_VIDEODRIVER environment variable.
    std::string videoDriver;
    // Software renderer: draw sprites kept at one scaled size from stretched copies (same
    // pixels, much less work per frame). Off only to compare against the plain way.
    bool cacheScaledCopies = true;
};

// Where a window shows the logical screen: the largest copy of it that keeps its aspect,
// centred, whole drawable pixels wide and high, with bars on the other two sides. This is the
// letterbox SDL_RenderSetLogicalSize draws with (SDL 2.26), worked out the same way.
struct Letterbox {
    SDL_Rect viewport{0, 0, 0, 0};  // in drawable pixels
    float scale = 1.0f;             // drawable pixels per logical pixel
};
Letterbox LetterboxFor(SDL_Point drawableSize, SDL_Point logicalSize);

// A window point in logical pixels. Window points (mouse positions, window sizes) are screen
// coordinates; on a high-DPI screen the drawable has more pixels than that. Points in the bars
// fall outside 0..logical size.
SDL_FPoint WindowPointToLogical(SDL_Point windowSize, SDL_Point drawableSize, SDL_Point logicalSize,
                                SDL_FPoint windowPoint);

class RenderDevice {
public:
    // Throws RenderError naming what failed (driver, window, renderer, target).
    explicit RenderDevice(const RenderDeviceOptions& options = {});
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    SDL_Renderer* Renderer() const { return _renderer.get(); }
    SDL_Window* Window() const { return _window.get(); }
    int LogicalWidth() const { return _options.logicalWidth; }
    int LogicalHeight() const { return _options.logicalHeight; }
    bool Headless() const { return _options.headless; }
    // True when the renderer in use is SDL's software renderer (also after a fallback).
    bool IsSoftware() const { return _software; }
    // Renderer name as SDL reports it ("software", "opengl", "opengles2"...).
    const std::string& RendererName() const { return _rendererName; }
    // Frames are drawn in logical pixels; this is the size of the pixels actually written
    // (the window's drawable size, or the logical size when headless).
    SDL_Point OutputSize() const;

    // Starts a frame: the letterbox bars get `letterbox`, the logical screen `background`.
    void BeginFrame(SDL_Color background, SDL_Color letterbox = {0, 0, 0, 255});
    // Shows the frame (a visible window) or finishes pending drawing (headless).
    void EndFrame();

    // The current frame's pixels: the logical screen when headless, the whole drawable when
    // windowed. Call after drawing and before EndFrame.
    Image ReadPixels() const;
    // ReadPixels() written as a PNG; the error names the file.
    void SaveScreenshot(const std::string& path) const;

    // Stretched copies for scaled sprites, or null when this device draws them directly
    // (GPU renderers, or a logical screen scaled into the window, where SDL sizes draws
    // differently).
    ScaledCopyCache* ScaledCopies();

    // A point in window coordinates (as SDL_GetMouseState gives it) in logical pixels; points
    // in the bars fall outside 0..logical size. Not for points of events: see EventToLogical.
    SDL_FPoint WindowToLogical(float windowX, float windowY) const;
    // The logical point of a mouse button, mouse motion or finger event taken from SDL's queue.
    // SDL's renderer has mapped these already when they were queued (mouse events to logical
    // pixels, finger events to 0..1 across the logical screen, clamped to it), with the
    // letterbox of that moment, so they are only read here and never mapped a second time.
    SDL_FPoint EventToLogical(const SDL_Event& event) const;

    // Textures made by this device hold this token; once the device (and with it SDL's
    // renderer, which frees every texture it made) is gone, they skip their own release.
    std::weak_ptr<const void> LifetimeToken() const { return _lifetime; }

private:
    void CreateRenderer();
    void CreateTarget();
    // True when the logical screen covers every output pixel: no letterbox bars.
    bool ScreenFillsOutput() const;

    RenderDeviceOptions _options;
    SdlSession _session;
    SdlWindowPtr _window;
    SdlRendererPtr _renderer;
    SDL_Texture* _target = nullptr;  // freed by SDL_DestroyRenderer
    std::shared_ptr<const void> _lifetime;
    bool _software = false;
    std::string _rendererName;
    std::unique_ptr<ScaledCopyCache> _scaledCopies;
};

}  // namespace engine
