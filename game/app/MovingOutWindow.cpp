#include "game/app/MovingOutWindow.h"

namespace game {

engine::Event<> MovingOutWindow::OnExpanse;

}  // namespace game
