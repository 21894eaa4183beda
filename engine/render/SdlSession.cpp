/*
 * Starts the requested parts, video before fonts, and notes each success in _parts so that the
 * destructor stops just those, in reverse order.
 */
#include "engine/render/SdlSession.h"

#include "engine/render/SdlHandles.h"

namespace engine {

SdlSession::SdlSession(unsigned parts) {
    if (parts & Video) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw RenderError(SdlFailure("SDL video initialisation failed"));
        _parts |= Video;
    }
    if (parts & Fonts) {
        if (TTF_Init() != 0) {
            // No destructor runs for an object whose constructor throws, so video started above
            // has to be released here.
            if (_parts & Video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw RenderError(SdlFailure("SDL_ttf initialisation failed"));
        }
        _parts |= Fonts;
    }
}

SdlSession::~SdlSession() {
    if (_parts & Fonts) TTF_Quit();
    if (_parts & Video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace engine
