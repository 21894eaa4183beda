/*
 * Ties a card's life to the handler's list: pressing buy raises an event carrying the card, and
 * destruction takes the card out of the list by OnDestroy or, failing that, by the destructor.
 */
#include "game/upgrades/PersistentBoosterUIProvider.h"

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/upgrades/PersistentBoostersHandler.h"

namespace game {

REGISTER_COMPONENT(PersistentBoosterUIProvider, engine::Component);

void PersistentBoosterUIProvider::Fields(engine::FieldVisitor& v, PersistentBoosterUIProvider& /*self*/) {
    v.method("UpgradeBooster", &PersistentBoosterUIProvider::UpgradeBooster);
}

void PersistentBoosterUIProvider::Deinitialize() { gameObject().SetActive(false); }

bool PersistentBoosterUIProvider::shown() const { return gameObject().activeSelf(); }

void PersistentBoosterUIProvider::UpgradeBooster() { OnAnyPersistentBoosterUpgradeBought.Invoke(this); }

void PersistentBoosterUIProvider::OnDestroy() {
    // Asks the handlers found, not just _holder, since a list can have this card before _holder is
    // set.
    for (PersistentBoostersHandler* handler : engine().FindObjectsOfType<PersistentBoostersHandler>(true))
        handler->ReleaseUIProvider(this);
    // The destructor then has nobody left to notify.
    _holder = nullptr;
}

PersistentBoosterUIProvider::~PersistentBoosterUIProvider() {
    if (_holder) _holder->ReleaseUIProvider(this);
}

}  // namespace game
