#pragma once
// The system clipboard's text, through SDL. It needs the video subsystem: a headless run has
// no clipboard, so nothing is copied and nothing is read.
#include <optional>
#include <string>

namespace engine {

class Clipboard {
public:
    Clipboard() = delete;
    // False when there is no clipboard or it refused the text.
    static bool SetText(const std::string& text);
    // The clipboard's text; nothing when there is no clipboard or it holds no text.
    static std::optional<std::string> Text();
};

}  // namespace engine
