/*
 * Keeps language-change subscriptions as a stack: finalising drops the newest, and does nothing
 * when Start never subscribed.
 */
#include "game/ui/ILocalizable.h"

#include "engine/core/Event.h"
#include "game/ui/LocalizationManager.h"

namespace game {

void ILocalizable::InitializeOnStart() {
    _subscriptions.push_back(LocalizationManager::OnLocalizationChanged.Connect(this, &ILocalizable::Localize));
}

void ILocalizable::FinalizeOnDestroy() {
    if (!_subscriptions.empty()) _subscriptions.pop_back();
}

}  // namespace game
