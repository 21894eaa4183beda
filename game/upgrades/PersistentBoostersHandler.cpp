#include "game/upgrades/PersistentBoostersHandler.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(PersistentBoostersHandler, engine::Component);

}  // namespace game
