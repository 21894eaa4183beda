#include "game/core/orders/TaskManager.h"

namespace game {

engine::Event<> TaskManager::OnStaticTaskManagerSet;

}  // namespace game
