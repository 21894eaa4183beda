#pragma once
// Opens a web page in the system's browser (the rate-us and privacy-policy buttons).
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace game {

class GoToURL : public engine::Component {
public:
    // Opens `_url`. Only http and https addresses are opened; anything else is logged and
    // left alone, since the link comes from scene data and the system opener would also
    // start local programs and files.
    void GoURL();

    const std::string& url() const { return _url; }
    static bool IsWebAddress(const std::string& url);

    // How the address reaches the browser; returns false when it could not be handed over.
    // The system opener by default; tests replace it.
    std::function<bool(const std::string&)> opener = &OpenInSystemBrowser;
    static bool OpenInSystemBrowser(const std::string& url);

    static void Fields(engine::FieldVisitor& v, GoToURL& self);

private:
    std::string _url;
};

}  // namespace game
