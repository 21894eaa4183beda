#pragma once
// Owning handles for SDL objects: each is a std::unique_ptr whose deleter calls the matching
// SDL release function, so SDL resources follow ordinary C++ scope rules.
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

struct SdlWindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
struct SdlRendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct SdlSurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct TtfFontDeleter {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

using SdlWindowPtr = std::unique_ptr<SDL_Window, SdlWindowDeleter>;
using SdlRendererPtr = std::unique_ptr<SDL_Renderer, SdlRendererDeleter>;
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;
using TtfFontPtr = std::unique_ptr<TTF_Font, TtfFontDeleter>;

// A failure of the rendering layer; the message names the operation, the file or the
// resource and SDL's own reason.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "what: SDL's last error", for RenderError messages.
inline std::string SdlFailure(const std::string& what) { return what + ": " + SDL_GetError(); }

}  // namespace engine
