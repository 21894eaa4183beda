#pragma once
// A chef: makes items at the stations and carries them to the customers; in a restaurant
// without waiters it also takes the orders. It adds nothing to AbstractWorker; the type lets
// scenes and the workers controller's lists tell the roles apart.
#include "game/core/orders/AbstractWorker.h"

namespace game {

class Chef : public AbstractWorker {};

}  // namespace game
