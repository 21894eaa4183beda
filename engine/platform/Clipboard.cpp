/*
 * Wraps SDL's clipboard calls, checking that the video subsystem is running before using them.
 */
#include "engine/platform/Clipboard.h"

#include <SDL.h>

namespace engine {

bool Clipboard::SetText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

std::optional<std::string> Clipboard::Text() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_HasClipboardText() == SDL_FALSE) return std::nullopt;
    char* raw = SDL_GetClipboardText();
    if (raw == nullptr) return std::nullopt;
    std::string text(raw);
    // SDL allocated the text, so it is copied first and then freed with SDL's own function.
    SDL_free(raw);
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace engine
