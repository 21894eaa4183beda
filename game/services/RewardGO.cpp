/*
 * Binds one reward slot's type, object and amount text to their field names.
 */
#include "game/services/RewardGO.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

void RewardGO::Fields(engine::FieldVisitor& v, RewardGO& self) {
    v("Type", self.Type);
    v("SlotObject", self.SlotObject);
    v("AmountText", self.AmountText);
}

}  // namespace game
