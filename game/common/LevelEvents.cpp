/*
 * These events pass no data; handlers learn only the moment.
 */
#include "game/common/LevelEvents.h"

namespace game {

engine::Event<> LevelEvents::OnExpanse;
engine::Event<> LevelEvents::OnStartLoadingScene;

}  // namespace game
