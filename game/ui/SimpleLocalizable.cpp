#include "game/ui/SimpleLocalizable.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/LocalizationManager.h"

namespace game {

REGISTER_COMPONENT(SimpleLocalizable, engine::Component);

void SimpleLocalizable::Fields(engine::FieldVisitor& v, SimpleLocalizable& self) {
    v("_id", self._id);
    v("_text", self._text);
}

// A label switched on in the middle of a frame is drawn before its Start runs: it takes its text
// as soon as it is enabled, so the id never shows for a frame. Before the table is loaded
// (early in a scene's set-up) Start does it.
void SimpleLocalizable::OnEnable() {
    if (LocalizationManager::localizations()) Localize();
}

void SimpleLocalizable::Start() {
    InitializeOnStart();
    Localize();
}

void SimpleLocalizable::OnDestroy() { FinalizeOnDestroy(); }

void SimpleLocalizable::Localize() {
    if (_id.empty() || !_text) return;
    _text->SetText(LocalizationManager::GetLocalized(_id));
}

}  // namespace game
