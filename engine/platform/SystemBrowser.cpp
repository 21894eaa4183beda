#include "engine/platform/SystemBrowser.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

// SDL starts the platform's opener (xdg-open on Linux) in a process of its own with the address
// as its argument, and does not wait for the browser.
bool SystemBrowser::Open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning(std::string("The system's URL handler did not start: ") + SDL_GetError());
    return false;
}

}  // namespace engine
