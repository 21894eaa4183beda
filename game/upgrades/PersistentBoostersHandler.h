#pragma once
// The permanent boosters bought with gems. The currency controller starts the handler once, at
// the first level load, after the balances are known.
#include "engine/scene/Component.h"

namespace game {

class PersistentBoostersHandler : public engine::Component {
public:
    // Loads the boosters and their saved levels and fills their cards; called once per run.
    virtual void Initialize() = 0;
};

}  // namespace game
