#include "game/upgrades/PersistentBoostersHandler.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(PersistentBoostersHandler, engine::Component);

float PersistentBoostersHandler::_currentTipBoosterChance = 0.0f;

}  // namespace game
