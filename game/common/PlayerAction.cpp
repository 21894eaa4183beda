/*
 * Both constructors start the store transaction held until the object is destroyed.
 */
#include "game/common/PlayerAction.h"

#include "engine/Engine.h"

namespace game {

PlayerAction::PlayerAction(engine::Engine& engine) : PlayerAction(engine.store()) {}

PlayerAction::PlayerAction(engine::KeyValueStore& store) : _transaction(store) {}

}  // namespace game
