/*
 * Hands the neighbour pointers to the field visitor under "list".
 */
#include "game/world/ListWrapper.h"

#include "game/world/WayPoint.h"

namespace game {

void ListWrapper::Fields(engine::FieldVisitor& v, ListWrapper& self) { v("list", self.list); }

}  // namespace game
