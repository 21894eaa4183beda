/*
 * Writes text to a label, found on first use if none was authored.
 */
#include "game/ui/UiTextLabel.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

REGISTER_COMPONENT(UiTextLabel, engine::Component);

void UiTextLabel::Fields(engine::FieldVisitor& v, UiTextLabel& self) { v("_label", self._label); }

void UiTextLabel::SetText(const std::string& text) {
    if (!_label) _label = GetComponent<engine::Text>();
    // The text is lost apart from its copy in the log; the next call searches again.
    if (!_label) {
        engine::Log::Warning("UiTextLabel on '" + gameObject().name() + "': no Text to show \"" + text + "\" on");
        return;
    }
    _label->setText(text);
}

}  // namespace game
