#pragma once
// A waiter: takes the customers' orders at their tables. It adds nothing to AbstractWorker;
// the type lets scenes and the workers controller's lists tell the roles apart.
#include "game/core/orders/AbstractWorker.h"

namespace game {

class Waiter : public AbstractWorker {};

}  // namespace game
