#include "game/ui/AudioController.h"

namespace game {

engine::Event<bool> AudioController::OnSoundToggled;
engine::Event<> AudioController::OnNeedToPlayRevenueSound;
engine::Event<> AudioController::OnNeedToPlayClickSound;

}  // namespace game
