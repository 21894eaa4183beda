/*
 * Turns the component's link into an address that may be opened and hands it to `opener`. GoURL
 * tries the link as a web address first and as a page in the game's folder second. Both checks
 * finish before anything is opened, and a link that passes neither is only logged.
 */
#include "game/app/GoToURL.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/SystemBrowser.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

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

std::optional<std::string> GoToURL::ShippedPageAddress(const std::filesystem::path& gameFolder,
                                                       const std::string& page) {
    const auto plain = [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == '/'; };
    if (page.empty() || page.front() == '/' || page.front() == '-' || !std::all_of(page.begin(), page.end(), plain))
        return std::nullopt;
    const std::filesystem::path relative(page);
    for (const auto& part : relative)
        if (part == ".." || part == ".") return std::nullopt;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::canonical(gameFolder, error);
    if (error) return std::nullopt;
    const std::filesystem::path file = std::filesystem::canonical(folder / relative, error);
    if (error || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
    // Links may not lead out of the game's folder.
    const auto [folderEnd, fileAt] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    // Both paths are canonical, so links are already resolved. Comparing part by part keeps
    // "/game2/page" from counting as inside "/game", which a plain text prefix would allow.
    if (folderEnd != folder.end()) return std::nullopt;
    std::string address = "file://";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            address += static_cast<char>(c);
        } else {
            char escaped[4];
            // A space becomes "%20": three characters and the terminating zero fill the buffer
            // exactly.
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            address += escaped;
        }
    }
    return address;
}

void GoToURL::GoURL() {
    std::optional<std::string> address;
    if (IsWebAddress(_url)) address = _url;
    else address = ShippedPageAddress(std::filesystem::weakly_canonical(engine().resources().Root()).parent_path(), _url);
    if (!address) {
        engine::Log::Error("GoToURL on '" + gameObject().name() + "': not a web address, not opened: \"" + _url + "\"");
        return;
    }
    if (!opener || !opener(*address)) engine::Log::Error("Could not open \"" + *address + "\" in the browser");
}

bool GoToURL::OpenInSystemBrowser(const std::string& url) { return engine::SystemBrowser::Open(url); }

}  // namespace game
