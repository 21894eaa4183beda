#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Starts video with the requested driver before the session does; SDL reads the hint when
// the video subsystem is first initialised.
unsigned PrepareVideo(const RenderDeviceOptions& options) {
    // An explicit choice beats the SDL_VIDEODRIVER variable, which plain hints do not.
    if (!options.videoDriver.empty())
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, options.videoDriver.c_str(), SDL_HINT_OVERRIDE);
    // Linear filtering by default: emoji and panels are scaled, nearest sampling looks torn.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    return SdlSession::Video;
}

SDL_Point InitialWindowSize(const RenderDeviceOptions& options) {
    if (options.windowWidth > 0 && options.windowHeight > 0) return {options.windowWidth, options.windowHeight};
    SDL_Point size{options.logicalWidth, options.logicalHeight};
    SDL_Rect usable;
    if (!options.headless && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        const float fit =
            std::min({1.0f, 0.92f * float(usable.h) / float(size.y), 0.92f * float(usable.w) / float(size.x)});
        size.x = std::max(1, int(float(size.x) * fit));
        size.y = std::max(1, int(float(size.y) * fit));
    }
    return size;
}

}  // namespace

RenderDevice::RenderDevice(const RenderDeviceOptions& options)
    : _options(options), _session(PrepareVideo(options)), _lifetime(std::make_shared<int>(0)) {
    if (_options.logicalWidth <= 0 || _options.logicalHeight <= 0)
        throw RenderError("logical screen size must be positive, got " + std::to_string(_options.logicalWidth) + "x" +
                          std::to_string(_options.logicalHeight));
    const SDL_Point size = InitialWindowSize(_options);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= _options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    _window.reset(SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                   size.y, flags));
    if (!_window)
        throw RenderError(SdlFailure(std::string("cannot create a window with video driver '") +
                                     (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") + "'"));
    CreateRenderer();
    if (_software && _options.cacheScaledCopies) _scaledCopies = std::make_unique<ScaledCopyCache>(*this);
    if (_options.headless) {
        CreateTarget();
    } else {
        // Letterboxed: the logical screen keeps its aspect, scaled into the window.
        if (SDL_RenderSetLogicalSize(_renderer.get(), _options.logicalWidth, _options.logicalHeight) != 0)
            throw RenderError(SdlFailure("cannot set the logical screen size"));
    }
}

RenderDevice::~RenderDevice() {
    _scaledCopies.reset();
    // Textures still alive see the token expire and leave their release to SDL_DestroyRenderer.
    _lifetime.reset();
    _target = nullptr;
    _renderer.reset();
    _window.reset();
}

void RenderDevice::CreateRenderer() {
    const Uint32 vsync = _options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (_options.renderer == RendererKind::Accelerated) {
        _renderer.reset(
            SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync));
        if (!_renderer)
            Log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "), using the software renderer");
    }
    if (!_renderer)
        _renderer.reset(SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
    if (!_renderer) throw RenderError(SdlFailure("cannot create a renderer"));
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer.get(), &info);
    _rendererName = info.name ? info.name : "";
    _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || _rendererName == "software";
    SDL_SetRenderDrawBlendMode(_renderer.get(), SDL_BLENDMODE_BLEND);
}

void RenderDevice::CreateTarget() {
    _target = SDL_CreateTexture(_renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                _options.logicalWidth, _options.logicalHeight);
    if (!_target) throw RenderError(SdlFailure("cannot create the offscreen frame texture"));
    if (SDL_SetRenderTarget(_renderer.get(), _target) != 0)
        throw RenderError(SdlFailure("cannot draw into the offscreen frame"));
}

SDL_Point RenderDevice::OutputSize() const {
    if (_options.headless) return {_options.logicalWidth, _options.logicalHeight};
    SDL_Point size{0, 0};
    SDL_GetRendererOutputSize(_renderer.get(), &size.x, &size.y);
    return size;
}

ScaledCopyCache* RenderDevice::ScaledCopies() {
    if (!_scaledCopies) return nullptr;
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(_renderer.get(), &sx, &sy);
    return sx == 1.0f && sy == 1.0f ? _scaledCopies.get() : nullptr;
}

bool RenderDevice::ScreenFillsOutput() const {
    if (_options.headless) return true;
    SDL_Rect viewport{};
    SDL_RenderGetViewport(_renderer.get(), &viewport);
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(_renderer.get(), &sx, &sy);
    const SDL_Point out = OutputSize();
    return viewport.x <= 0 && viewport.y <= 0 && float(viewport.w) * sx >= float(out.x) &&
           float(viewport.h) * sy >= float(out.y);
}

void RenderDevice::BeginFrame(SDL_Color background, SDL_Color letterbox) {
    SDL_Renderer* r = _renderer.get();
    if (_scaledCopies) _scaledCopies->NextFrame();
    if (ScreenFillsOutput()) {
        // No bars to paint: one clear is the whole frame (a full-screen fill costs the
        // software renderer as much as a large sprite).
        SDL_SetRenderDrawColor(r, background.r, background.g, background.b, background.a);
        SDL_RenderClear(r);
    } else {
        // RenderClear ignores the letterbox viewport, so the bars are cleared first and the
        // logical screen painted over them.
        SDL_SetRenderDrawColor(r, letterbox.r, letterbox.g, letterbox.b, letterbox.a);
        SDL_RenderClear(r);
        const SDL_Rect screen{0, 0, _options.logicalWidth, _options.logicalHeight};
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, background.r, background.g, background.b, background.a);
        SDL_RenderFillRect(r, &screen);
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

void RenderDevice::EndFrame() {
    if (_options.headless) SDL_RenderFlush(_renderer.get());
    else SDL_RenderPresent(_renderer.get());
}

Image RenderDevice::ReadPixels() const {
    const SDL_Point size = OutputSize();
    Image image(size.x, size.y);
    SDL_Surface* surface = image.Surface();
    // SDL reads only the letterboxed viewport; asking for the whole drawable places it at its
    // true offset and leaves the bars black.
    const SDL_Rect all{0, 0, size.x, size.y};
    if (SDL_RenderReadPixels(_renderer.get(), _options.headless ? nullptr : &all, SDL_PIXELFORMAT_ARGB8888,
                             surface->pixels, surface->pitch) != 0)
        throw RenderError(SdlFailure("cannot read the frame back"));
    // The frame is opaque; renderers may leave the alpha of the back buffer undefined.
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) image.Row(y)[x] |= 0xFF000000u;
    return image;
}

void RenderDevice::SaveScreenshot(const std::string& path) const { ReadPixels().SavePng(path); }

Letterbox LetterboxFor(SDL_Point drawableSize, SDL_Point logicalSize) {
    if (drawableSize.x <= 0 || drawableSize.y <= 0 || logicalSize.x <= 0 || logicalSize.y <= 0) return {};
    // The same float arithmetic as SDL's UpdateLogicalSize, so that the bars fall on the same
    // pixels.
    const float want = float(logicalSize.x) / float(logicalSize.y);
    const float real = float(drawableSize.x) / float(drawableSize.y);
    if (std::fabs(want - real) < 0.0001f)
        return {{0, 0, drawableSize.x, drawableSize.y}, float(drawableSize.x) / float(logicalSize.x)};
    if (want > real) {
        // A narrower window: full width, bars above and below.
        const float scale = float(drawableSize.x) / float(logicalSize.x);
        const int h = int(std::floor(float(logicalSize.y) * scale));
        return {{0, (drawableSize.y - h) / 2, drawableSize.x, h}, scale};
    }
    // A wider window: full height, bars left and right.
    const float scale = float(drawableSize.y) / float(logicalSize.y);
    const int w = int(std::floor(float(logicalSize.x) * scale));
    return {{(drawableSize.x - w) / 2, 0, w, drawableSize.y}, scale};
}

SDL_FPoint WindowPointToLogical(SDL_Point windowSize, SDL_Point drawableSize, SDL_Point logicalSize,
                                SDL_FPoint windowPoint) {
    if (windowSize.x <= 0 || windowSize.y <= 0) return windowPoint;  // a minimised window
    const Letterbox box = LetterboxFor(drawableSize, logicalSize);
    const float px = windowPoint.x * float(drawableSize.x) / float(windowSize.x);
    const float py = windowPoint.y * float(drawableSize.y) / float(windowSize.y);
    return {(px - float(box.viewport.x)) / box.scale, (py - float(box.viewport.y)) / box.scale};
}

SDL_FPoint RenderDevice::WindowToLogical(float windowX, float windowY) const {
    if (_options.headless) return {windowX, windowY};
    SDL_Point window{0, 0};
    SDL_GetWindowSize(_window.get(), &window.x, &window.y);
    return WindowPointToLogical(window, OutputSize(), {_options.logicalWidth, _options.logicalHeight},
                                {windowX, windowY});
}

SDL_FPoint RenderDevice::EventToLogical(const SDL_Event& event) const {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: return {float(event.button.x), float(event.button.y)};
        case SDL_MOUSEMOTION: return {float(event.motion.x), float(event.motion.y)};
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return {event.tfinger.x * float(_options.logicalWidth), event.tfinger.y * float(_options.logicalHeight)};
        default: return {0.0f, 0.0f};
    }
}

}  // namespace engine
