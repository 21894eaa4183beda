/*
 * Registers the game's sound source as a component built on engine::AudioPlayer.
 */
#include "game/ui/GameAudioSource.h"

#include "engine/scene/ComponentRegistry.h"

namespace game {
REGISTER_COMPONENT(GameAudioSource, engine::AudioPlayer);
}  // namespace game
