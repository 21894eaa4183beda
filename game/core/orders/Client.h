#pragma once
// A customer. It adds nothing to AbstractClient; the type lets scenes tell customers apart
// from the other characters.
#include "game/core/orders/AbstractClient.h"

namespace game {

class Client : public AbstractClient {};

}  // namespace game
