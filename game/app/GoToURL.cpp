#include "game/app/GoToURL.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

extern char** environ;

namespace game {

REGISTER_COMPONENT(GoToURL, engine::Component);

void GoToURL::Fields(engine::FieldVisitor& v, GoToURL& self) {
    v("_url", self._url);
    v.method("GoURL", &GoToURL::GoURL);
}

bool GoToURL::IsWebAddress(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool web = lower.starts_with("https://") || lower.starts_with("http://");
    // Control characters have no place in an address and could confuse the opener.
    return web && std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

void GoToURL::GoURL() {
    if (!IsWebAddress(_url)) {
        engine::Log::Error("GoToURL on '" + gameObject().name() + "': not a web address, not opened: \"" + _url + "\"");
        return;
    }
    if (!opener || !opener(_url)) engine::Log::Error("Could not open \"" + _url + "\" in the browser");
}

// The address goes to xdg-open as one argument, never through a shell's parsing: the small
// shell only puts xdg-open in the background ("$1" is the address) so the game does not wait
// for the browser.
bool GoToURL::OpenInSystemBrowser(const std::string& url) {
    const char* script = "xdg-open \"$1\" >/dev/null 2>&1 &";
    std::string sh = "sh", c = "-c", name = "bistro-open-url", arg = url;
    std::string scriptText = script;
    char* argv[] = {sh.data(), c.data(), scriptText.data(), name.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "sh", nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace game
