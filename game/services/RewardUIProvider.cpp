/*
 * Fills the slots of a reward display from a pack's reward list and formats the amounts. It works
 * slot by slot, so a reward whose type has no slot is not shown. Filling the slots does not open
 * the window; SetWindowActive does that separately.
 */
#include "game/services/RewardUIProvider.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/common/ScalableCurrency.h"

namespace game {

REGISTER_COMPONENT(RewardUIProvider, engine::Component);

void RewardUIProvider::Fields(engine::FieldVisitor& v, RewardUIProvider& self) {
    v("_window", self._window);
    v("_rewards", self._rewards);
}

std::string RewardUIProvider::AmountText(float amount) {
    // Later restaurants reward in the trillions: those read better in the game's amount form
    // (960e) than in an exponent.
    if (amount >= kLargestPlain) return ScalableCurrency(amount).ToDisplayString(ScalableCurrency::DisplayDecimalSeparator());
    char buffer[48];
    // "%.7g" drops trailing zeros: 500 reads "500" and 2.5 reads "2.5". Amounts here are below
    // 1e7, so the whole part has at most seven digits and large ones do not turn into an exponent.
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(amount));
    std::string text = buffer;
    std::replace(text.begin(), text.end(), '.', ScalableCurrency::DisplayDecimalSeparator());
    return text;
}

void RewardUIProvider::SetRewards(const std::vector<Reward>* rewards) {
    if (!rewards || _rewards.empty()) return;
    for (const RewardGO& slot : _rewards) {
        const auto reward = std::find_if(rewards->begin(), rewards->end(),
                                         [&](const Reward& r) { return r.type == slot.Type; });
        const bool shown = reward != rewards->end();
        if (shown && slot.AmountText) slot.AmountText->setText(AmountText(reward->amount));
        // Set for unmatched slots too, so nothing lingers from a pack shown earlier.
        if (slot.SlotObject) slot.SlotObject->SetActive(shown);
    }
}

void RewardUIProvider::SetWindowActive(bool active) {
    if (_window) _window->SetActive(active);
}

bool RewardUIProvider::windowActive() const { return _window && _window->activeSelf(); }

}  // namespace game
