/*
 * The setting event carries a bool; the two effect requests carry nothing.
 */
#include "game/common/AudioEvents.h"

namespace game {

engine::Event<bool> AudioEvents::OnSoundToggled;
engine::Event<> AudioEvents::OnNeedToPlayRevenueSound;
engine::Event<> AudioEvents::OnNeedToPlayClickSound;

}  // namespace game
