#pragma once
// The interface's own look, generated rather than drawn: warm cream panels with rounded
// corners, a soft brown border and shadow, a green button, a pale disabled button, white
// capsule bars and rings that take any tint, a round knob. Widgets built by the engine (a
// drop-down's list) use these names; scenes may use them too. An image that shows one of them
// registers them all the first time it is drawn.
#include <string_view>

namespace engine {

class TextureCache;

class DefaultUiSprites {
public:
    static constexpr const char* kPanel = "UI/Default/Panel";
    static constexpr const char* kButton = "UI/Default/Button";
    static constexpr const char* kButtonDisabled = "UI/Default/ButtonDisabled";
    static constexpr const char* kField = "UI/Default/Field";
    static constexpr const char* kItem = "UI/Default/Item";
    static constexpr const char* kBar = "UI/Default/Bar";
    static constexpr const char* kKnob = "UI/Default/Knob";
    static constexpr const char* kRing = "UI/Default/Ring";

    // Registers (or replaces) every sprite above.
    static void Register(TextureCache& cache);
    static bool IsDefault(std::string_view spriteName);
};

}  // namespace engine
