/*
 * Registers Client as a component whose base is AbstractClient.
 */
#include "game/core/orders/Client.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(Client, AbstractClient);

}  // namespace game
