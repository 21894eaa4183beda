/*
 * Offers the daily reward when the component starts and credits it on claim. Start loads the
 * table, reads the saved due time and day, and puts a due reward into _waitingReward, the state
 * that the window, the button and ClaimReward share. The due time moves when a reward is offered,
 * but the day of the cycle moves on claiming, so a reward left unclaimed leaves its day to be
 * offered again at a later start that finds it due.
 */
#include "game/services/DailyRewardHandler.h"

#include <limits>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "game/common/PackedDateTime.h"
#include "game/common/PlayerAction.h"
#include "game/common/SavedValues.h"
#include "game/common/ScalableCurrency.h"
#include "game/economy/CurrencyController.h"
#include "game/services/NotificationsController.h"
#include "game/services/RewardUIProvider.h"

namespace game {

REGISTER_COMPONENT(DailyRewardHandler, engine::Component);

namespace {
// Whole seconds from `from` to `to`: a saved time centuries off the clock would overflow a
// difference in the clock's own nanoseconds.
std::chrono::seconds SecondsBetween(engine::SystemTimePoint from, engine::SystemTimePoint to) {
    // Each end is floored before subtracting, so parts of a second drop out: from 10:00:00.1 to
    // 10:00:00.9 gives 0, and from 10:00:00.9 to 10:00:01.1 gives 1.
    return std::chrono::floor<std::chrono::seconds>(to.time_since_epoch()) -
           std::chrono::floor<std::chrono::seconds>(from.time_since_epoch());
}
}  // namespace

void DailyRewardHandler::Fields(engine::FieldVisitor& v, DailyRewardHandler& self) {
    v("_data", self._data);
    v("_uiProvider", self._uiProvider);
    v("_rewardButton", self._rewardButton);
    v("_titles", self._titles);
    v("_bodies", self._bodies);
    v.method("ClaimReward", &DailyRewardHandler::ClaimReward);
    v.method("OpenWindow", &DailyRewardHandler::OpenWindow);
}

const std::vector<Reward>& DailyRewardHandler::rewards() const {
    // The method returns a reference, so the empty list it gives before the table is loaded must
    // outlive the call.
    static const std::vector<Reward> none;
    return _table ? _table->productsForEachDay : none;
}

void DailyRewardHandler::Start() {
    _table = engine().resources().LoadAsset<DDailyRewards>(_data);
    // Needs the table in place, because the range for the saved day comes from the number of
    // rewards.
    Load();
    const engine::DeviceClock& clock = engine().clock();
    if (SecondsBetween(clock.LocalNow(), _nextFireTime) <= std::chrono::seconds(0)) {
        // Counted from now, not from the old due time: a player five days late gets one reward,
        // and the next is due 24 hours after this start.
        _nextFireTime = clock.LocalNow() + kRewardInterval;
        _waitingReward = rewards()[_currentRewardId];
        OpenWindow();
        // The reminder that the next reward is ready, for the moment it is.
        NotificationsController::CreateNotification(NotificationsController::PickText(_titles),
                                                    NotificationsController::PickText(_bodies),
                                                    _nextFireTime - clock.UtcOffset());
    }
    ShowRewardButton();
    // The due time now normally lies ahead, so this call just saves. That write matters: without
    // it the next start would read the old due time and offer a reward again.
    CheckNotifications();
}

void DailyRewardHandler::Load() {
    const engine::DeviceClock& clock = engine().clock();
    const engine::KeyValueStore& store = engine().store();
    std::optional<engine::SystemTimePoint> saved;
    if (store.HasKey(_prefNameTime)) {
        const std::string text = store.GetString(_prefNameTime);
        if (const std::optional<PackedDateTime> packed = PackedDateTime::Parse(text)) saved = packed->InForce(clock);
        else
            SavedValues::WarnRejected(_prefNameTime, SavedValues::QuotedText(text), "a packed date-time",
                                      "the next reward comes as after a first launch");
    }
    // The size is capped before the cast so it fits an int. Seven rewards give 6; an empty table
    // gives -1, which the next line raises to 0.
    const int last = static_cast<int>(std::min<std::size_t>(rewards().size(), std::numeric_limits<int>::max())) - 1;
    // Read before the due time is judged: the Save below writes both keys, so a missing or
    // unreadable time would otherwise reset the player's day to 0.
    _currentRewardId = static_cast<unsigned>(SavedValues::ReadInt(store, _prefNameId, 0, 0, std::max(last, 0)));
    if (!saved) {
        _nextFireTime = clock.LocalNow() + kFirstRewardDelay;
        Save();
        return;
    }
    _nextFireTime = *saved;
    // Exactly 24 hours ahead is still accepted. A saved time three days ahead is replaced by one
    // 24 hours from now.
    if (SecondsBetween(clock.LocalNow(), _nextFireTime) > std::chrono::seconds(kRewardInterval)) {
        // Never saved further ahead than a day: the clock was set back. Waiting for it to catch
        // up would lock the cycle for as long; paying now would pay early.
        engine::Log::Warning("The device clock is behind the saved daily reward time: the next reward is due a day "
                             "from now");
        _nextFireTime = clock.LocalNow() + kRewardInterval;
    }
}

void DailyRewardHandler::Save() {
    engine::KeyValueStore& store = engine().store();
    // Lives until the function returns, so the due time and the day are written within the same
    // transaction.
    engine::KeyValueStore::Transaction both(store);
    store.SetString(_prefNameTime, PackedDateTime::FromLocal(_nextFireTime, engine().clock().UtcOffset()).ToString());
    store.SetInt(_prefNameId, static_cast<int>(_currentRewardId));
}

void DailyRewardHandler::CheckNotifications() {
    const engine::DeviceClock& clock = engine().clock();
    if (SecondsBetween(clock.LocalNow(), _nextFireTime) <= std::chrono::seconds(0)) {
        const std::string title = NotificationsController::PickText(_titles);
        const std::string body = NotificationsController::PickText(_bodies);
        // Moved before the reminder is made, since the reminder is for the new due time.
        _nextFireTime = clock.LocalNow() + kRewardInterval;
        // The due time is local and the service takes UTC: 18:00 at an offset of +2 hours is
        // passed as 16:00.
        NotificationsController::CreateNotification(title, body, _nextFireTime - clock.UtcOffset());
    }
    Save();
}

void DailyRewardHandler::AddReward() {
    const std::size_t count = rewards().size();
    // With seven days, 5 becomes 6 and 6 becomes 0. A count of zero also gives 0.
    if (count > 0 && _currentRewardId + 1 < count) ++_currentRewardId;
    else _currentRewardId = 0;
    engine().store().SetInt(_prefNameId, static_cast<int>(_currentRewardId));
}

void DailyRewardHandler::ClaimReward() {
    if (!_waitingReward) return;
    const Reward reward = *_waitingReward;
    {
        // The inner block ends the player action once the credit and the new day are done, before
        // the window and button change. The due time needs no write here, as Start has saved it.
        PlayerAction action(engine());
        CurrencyController::PutCurrency(CurrencyOf(reward.type), ScalableCurrency(reward.amount));
        AddReward();
    }
    // Must come before ShowRewardButton, which shows the button for as long as a reward is held.
    _waitingReward.reset();
    if (_uiProvider) _uiProvider->SetWindowActive(false);
    ShowRewardButton();
}

void DailyRewardHandler::OpenWindow() {
    if (!_waitingReward || !_uiProvider) return;
    // A local list of one reward: the pointer handed over is valid only until this method returns.
    const std::vector<Reward> shown{*_waitingReward};
    _uiProvider->SetRewards(&shown);
    _uiProvider->SetWindowActive(true);
}

void DailyRewardHandler::ShowRewardButton() {
    if (_rewardButton) _rewardButton->SetActive(_waitingReward.has_value());
}

}  // namespace game
