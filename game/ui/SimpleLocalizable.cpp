#include "game/ui/SimpleLocalizable.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/LocalizationManager.h"

namespace game {

REGISTER_COMPONENT(SimpleLocalizable, engine::Component);

void SimpleLocalizable::Fields(engine::FieldVisitor& v, SimpleLocalizable& self) {
    v("_id", self._id);
    v("_text", self._text);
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
