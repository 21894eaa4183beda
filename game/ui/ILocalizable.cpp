#include "game/ui/ILocalizable.h"

#include "engine/core/Event.h"
#include "game/ui/LocalizationManager.h"

namespace game {

ILocalizable::~ILocalizable() {
    while (_subscriptions > 0) FinalizeOnDestroy();
}

void ILocalizable::InitializeOnStart() {
    LocalizationManager::OnLocalizationChanged += engine::Delegate<>(this, &ILocalizable::Localize);
    ++_subscriptions;
}

void ILocalizable::FinalizeOnDestroy() {
    if (_subscriptions == 0) return;
    LocalizationManager::OnLocalizationChanged -= engine::Delegate<>(this, &ILocalizable::Localize);
    --_subscriptions;
}

}  // namespace game
