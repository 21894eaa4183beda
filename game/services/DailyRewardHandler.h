#pragma once
// The daily reward: once a day the player is offered the reward of the current day of a cycle
// (coins or gems, the restaurant's table). When the component starts and the reward is due,
// the window opens with it and the next one becomes due a day later; claiming credits it and
// advances the cycle, which wraps after its last day. A reward is offered only when the
// component starts (a restaurant comes up); one offered and not yet claimed waits behind the
// main-screen button until the restaurant goes.
//
// Saved: "daily_reward_time" (when the next reward is due, a packed local date-time) and
// "daily_reward_id" (the day of the cycle given next), written on every save, never deleted.
// An unreadable due time counts as missing (logged): the reward comes a second later, as after
// a first launch. A due time further ahead than a day means the clock was set back: the reward
// becomes due a day from now instead of when the clock gets back there (logged).
//   { "type": "DailyRewardHandler", "fields": { "_data": "Configs/DailyRewards/Level 0",
//       "_uiProvider": { "ref": 80, "component": "RewardUIProvider" }, "_rewardButton": { "ref": 81 },
//       "_titles": ["daily_reward_notification_title"], "_bodies": ["daily_reward_notification_body"] } }
// The window's claim button calls "ClaimReward", the main-screen button "OpenWindow".
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DeviceClock.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/services/DDailyRewards.h"
#include "game/services/Reward.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class RewardUIProvider;

class DailyRewardHandler : public engine::Component {
public:
    static constexpr const char* _prefNameTime = "daily_reward_time";
    static constexpr const char* _prefNameId = "daily_reward_id";
    static constexpr std::chrono::hours kRewardInterval{24};
    // The first launch makes the first reward due this much later.
    static constexpr std::chrono::seconds kFirstRewardDelay{1};

    // Advances the cycle, back to its first day after the last, and writes "daily_reward_id".
    void AddReward();
    // Schedules the reminder when the reward is due, then saves.
    void CheckNotifications();
    // The window's claim control: credits the reward shown, advances the cycle and closes the
    // window, one player action. Nothing when no reward waits, so a second tap pays nothing.
    void ClaimReward();
    // Shows the window again with the reward that waits (the main-screen button).
    void OpenWindow();

    // The reward offered and not yet claimed.
    const std::optional<Reward>& waitingReward() const { return _waitingReward; }
    unsigned currentRewardId() const { return _currentRewardId; }
    // When the next reward becomes due: the device's local time.
    engine::SystemTimePoint nextFireTime() const { return _nextFireTime; }
    const std::vector<Reward>& rewards() const;

    static void Fields(engine::FieldVisitor& v, DailyRewardHandler& self);

protected:
    void Start() override;

private:
    void Load();
    void Save();
    void ShowRewardButton();

    std::string _data;  // the cycle's table, a resource path
    RewardUIProvider* _uiProvider = nullptr;
    engine::GameObject* _rewardButton = nullptr;  // shown while a reward waits; optional
    std::vector<std::string> _titles;
    std::vector<std::string> _bodies;

    std::shared_ptr<const DDailyRewards> _table;
    engine::SystemTimePoint _nextFireTime{};
    unsigned _currentRewardId = 0;
    std::optional<Reward> _waitingReward;
};

}  // namespace game
