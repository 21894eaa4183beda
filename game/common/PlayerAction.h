#pragma once
// One player action is one commit of the saved game. An action (opening a line, an upgrade,
// unpacking a station, moving out, buying a booster) writes several keys through several
// holders of state: the coin balance, the line, the level progress, the gems of a star, the
// resets of a restaurant. Written one by one, a kill between two of them would leave the coins
// paid for a line that is still closed, or the next restaurant with the old one's lines.
//
// A PlayerAction is opened at the action's entry point (the method a button or a tap calls)
// and held for the whole action. Every save made meanwhile, also by the handlers of the events
// the action raises, joins its transaction, and all of it is committed when the action ends:
// a kill leaves the game as it was before the action or after it, never in between. An action
// started inside another joins it. An action left by an exception undoes its writes.
//
//   void FactoryHandler::TryOpenFactory() {
//       PlayerAction action(engine());
//       ...pay, open, save the line...
//   }
#include "engine/store/KeyValueStore.h"

namespace engine {
class Engine;
}  // namespace engine

namespace game {

class PlayerAction {
public:
    // On the store the game saves to: the engine's.
    explicit PlayerAction(engine::Engine& engine);
    explicit PlayerAction(engine::KeyValueStore& store);
    PlayerAction(const PlayerAction&) = delete;
    PlayerAction& operator=(const PlayerAction&) = delete;

private:
    engine::KeyValueStore::Transaction _transaction;
};

}  // namespace game
