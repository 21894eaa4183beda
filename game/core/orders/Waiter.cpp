/*
 * Registers Waiter as a component type based on AbstractWorker.
 */
#include "game/core/orders/Waiter.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(Waiter, AbstractWorker);

}  // namespace game
