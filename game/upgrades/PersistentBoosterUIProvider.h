#pragma once
// One card of the persistent boosters window, as the boosters handler drives it: the handler
// fills and updates the card and performs the purchases; the card decides which look it shows
// (not yet available in this restaurant, available but locked, unlocked) and when its buy button
// may be pressed. The widgets are the concrete card's.
//
// The handler outlives the restaurant scene that holds the cards and must stop pointing at them:
// a card leaves the handler's list when it is destroyed, also when it was never awoken (a card
// in a window that was never opened gets no OnDestroy).
#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/SessionEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/common/ScalableCurrency.h"

namespace game {

class PersistentBoostersHandler;

class PersistentBoosterUIProvider : public engine::Component {
public:
    // (icon, locked icon): sprite paths.
    using Icons = std::pair<std::string, std::string>;

    // Raised by a card's buy button; the boosters handler performs the upgrade.
    static inline engine::SessionEvent<PersistentBoosterUIProvider*> OnAnyPersistentBoosterUpgradeBought;

    // The booster this card shows.
    virtual const std::string& id() const = 0;
    // Fills the card for a booster; ends by re-evaluating the lock against the restaurant level.
    virtual void Initialize(const std::string& boosterId, const std::string& descriptionLocalizationId,
                            const Icons& icons, int currLevel, int unlockLevel, const ScalableCurrency& price,
                            float currValue, float nextValue, char valueChar) = 0;
    // New level values; equal current and next values mean the maximum level.
    virtual void UpdateValues(int currLevel, const ScalableCurrency& price, float currValue, float nextValue) = 0;
    // From the locked look to the unlocked one (the first upgrade).
    virtual void MakeUnlocked() = 0;
    // Re-evaluates the lock against the current restaurant level.
    virtual void CheckUnlockLevel() = 0;
    // Whether `amount` gems cover the price and the restaurant level reaches the unlock level;
    // also sets the buy button.
    virtual bool CheckAvaliability(const ScalableCurrency& amount) = 0;
    // Hides the card.
    virtual void Deinitialize();
    // Whether the card is shown (not deinitialised).
    bool shown() const;

    // Bound to the buy button.
    void UpgradeBooster();

    ~PersistentBoosterUIProvider() override;

    static void Fields(engine::FieldVisitor& v, PersistentBoosterUIProvider& self);

protected:
    void OnDestroy() override;

private:
    friend class PersistentBoostersHandler;
    PersistentBoostersHandler* _holder = nullptr;  // the handler whose list has this card
};

}  // namespace game
