#pragma once
// One slot of the reward window: the type of reward it shows, the slot's object and its amount.
#include "engine/scene/FieldVisitor.h"
#include "game/services/ERewardType.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

struct RewardGO {
    ERewardType Type = ERewardType::coins;
    engine::GameObject* SlotObject = nullptr;
    engine::Text* AmountText = nullptr;

    static void Fields(engine::FieldVisitor& v, RewardGO& self);
};

}  // namespace game
