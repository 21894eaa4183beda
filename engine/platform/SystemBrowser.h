#pragma once
// Hands an address to the system's URL handler (the desktop's browser or file viewer). The
// address goes to the handler as one argument, never through a shell.
#include <string>

namespace engine {

class SystemBrowser {
public:
    SystemBrowser() = delete;
    // False when the handler could not be started.
    static bool Open(const std::string& url);
};

}  // namespace engine
