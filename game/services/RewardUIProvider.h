#pragma once
// The reward window: a slot per reward type, each showing its amount. SetRewards shows the
// slots whose type is among the rewards and hides the others, so a window with a coins slot
// and a gems slot shows exactly the slot of the reward given.
//   { "type": "RewardUIProvider", "fields": { "_window": { "ref": 70 },
//       "_rewards": [ { "Type": 0, "SlotObject": { "ref": 71 }, "AmountText": { "ref": 72, "component": "Text" } },
//                     { "Type": 1, "SlotObject": { "ref": 73 }, "AmountText": { "ref": 74, "component": "Text" } } ] } }
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/services/Reward.h"
#include "game/services/RewardGO.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class RewardUIProvider : public engine::Component {
public:
    // Fills the slots: each shows the first reward of its type, or is hidden when there is none.
    // Nothing happens without rewards or slots.
    void SetRewards(const std::vector<Reward>* rewards);
    void SetWindowActive(bool active);
    bool windowActive() const;

    // An amount as the window shows it: a plain decimal number, no fixed decimals (up to seven
    // significant digits), with the device's decimal separator; from kLargestPlain on, in the
    // game's amount form.
    static constexpr float kLargestPlain = 1e7f;
    static std::string AmountText(float amount);

    static void Fields(engine::FieldVisitor& v, RewardUIProvider& self);

private:
    engine::GameObject* _window = nullptr;
    std::vector<RewardGO> _rewards;
};

}  // namespace game
