#pragma once
// Opens a web page in the system's browser (the rate-us and privacy-policy buttons), or a page
// shipped with the game: a relative path such as "docs/PRIVACY.md" names a file in the game's
// folder, the one that holds the assets folder, opened as a file address.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace game {

class GoToURL : public engine::Component {
public:
    // Opens `_url`. Only http and https addresses and pages shipped with the game are opened;
    // anything else is logged and left alone, since the link comes from scene data and the
    // system opener would also start local programs and files.
    void GoURL();

    const std::string& url() const { return _url; }
    static bool IsWebAddress(const std::string& url);
    // The file address of a page shipped with the game: `page` is a relative path of plain
    // names (letters, digits, '.', '-', '_', no "..") to a regular file inside `gameFolder`,
    // links and all. Nothing for anything else.
    static std::optional<std::string> ShippedPageAddress(const std::filesystem::path& gameFolder,
                                                         const std::string& page);

    // How the address reaches the browser; returns false when it could not be handed over.
    // The system's URL handler by default; tests replace it.
    std::function<bool(const std::string&)> opener = &OpenInSystemBrowser;
    static bool OpenInSystemBrowser(const std::string& url);

    static void Fields(engine::FieldVisitor& v, GoToURL& self);

private:
    std::string _url;
};

}  // namespace game
