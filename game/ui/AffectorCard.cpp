#include "game/ui/AffectorCard.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/ui/LocalizationManager.h"

namespace game {

REGISTER_COMPONENT(AffectorCard, AffectorUIProvider);

void AffectorCard::Fields(engine::FieldVisitor&, AffectorCard&) {}

void AffectorCard::Start() {
    InitializeOnStart();
    Localize();
}

void AffectorCard::OnDestroy() {
    FinalizeOnDestroy();
    AffectorUIProvider::OnDestroy();
}

void AffectorCard::Localize() {
    // Before the table is loaded the card keeps its texts; its Start fills them.
    if (titleId().empty() || bodyId().empty() || !LocalizationManager::localizations()) return;
    if (_title) _title->setText(LocalizationManager::GetLocalized(titleId()));
    if (_body) _body->setText(LocalizationManager::GetLocalized(bodyId()));
}

}  // namespace game
