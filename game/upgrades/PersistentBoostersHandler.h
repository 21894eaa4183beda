#pragma once
// The permanent boosters bought with gems. The currency controller starts the handler once, at
// the first level load, after the balances are known.
//
// The boosters' effects are read through static queries. The tip chance is held here: the
// handler's booster logic sets it to the tip booster's value whenever that booster's level is
// loaded or upgraded, and it stays 0 (no tips) while no tip booster is known.
#include "engine/scene/Component.h"

namespace game {

class PersistentBoostersHandler : public engine::Component {
public:
    // Loads the boosters and their saved levels and fills their cards; called once per run.
    virtual void Initialize() = 0;

    // The chance, in percent, that a customer whose order is complete leaves a tip.
    static float GetCurrentTipBoosterChance() { return _currentTipBoosterChance; }
    static void SetCurrentTipBoosterChance(float percent) { _currentTipBoosterChance = percent; }

private:
    static float _currentTipBoosterChance;
};

}  // namespace game
