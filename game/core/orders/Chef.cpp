/*
 * Registers Chef as a component whose base is AbstractWorker.
 */
#include "game/core/orders/Chef.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(Chef, AbstractWorker);

}  // namespace game
