/*
 * Keeps a reminder time that moves ahead while the game runs. Start shares the texts and the
 * service, then Load restores the time or sets a first one. FixedUpdate compares it with the local
 * clock and, once it is reached, schedules a notification for a day later and moves the time
 * there. The static methods also serve other callers, such as the daily reward, but scheduling
 * returns false until a controller has started.
 */
#include "game/services/NotificationsController.h"

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/NotificationService.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/KeyValueStore.h"
#include "game/common/PackedDateTime.h"
#include "game/common/SavedValues.h"
#include "game/ui/LocalizationManager.h"

namespace game {

REGISTER_COMPONENT(NotificationsController, engine::Component);

namespace {
constexpr auto kDay = std::chrono::hours(24);

// Whole seconds from `from` to `to`: a saved time centuries off the clock would overflow a
// difference in the clock's own nanoseconds.
std::chrono::seconds SecondsBetween(engine::SystemTimePoint from, engine::SystemTimePoint to) {
    return std::chrono::floor<std::chrono::seconds>(to.time_since_epoch()) -
           std::chrono::floor<std::chrono::seconds>(from.time_since_epoch());
}
}  // namespace

void NotificationsController::Fields(engine::FieldVisitor& v, NotificationsController& self) {
    v("_intervalInHours", self._intervalInHours);
    v("_textTitles", self._textTitles);
    v("_textBodies", self._textBodies);
}

std::string NotificationsController::PickText(const std::vector<std::string>& texts) {
    // Returns before the draw, since an empty list has no index to pick.
    if (texts.empty()) return "";
    const int index = _random->Range(0, static_cast<int>(texts.size()));
    return LocalizationManager::GetLocalized(texts[static_cast<std::size_t>(index)]);
}

bool NotificationsController::CreateNotification(const std::string& title, const std::string& body,
                                                 engine::SystemTimePoint time) {
    engine::NotificationService* manager = _manager;
    // Null until the first Start, so a component that starts earlier gets false and its reminder
    // is not scheduled.
    if (!manager) return false;
    std::optional<engine::Notification> notification = manager->CreateNotification();
    if (!notification) return false;
    notification->title = title;
    notification->body = body;
    notification->smallIcon = kSmallIcon;
    notification->largeIcon = kLargeIcon;
    notification->deliveryTime = time;
    return manager->Schedule(*notification);
}

bool NotificationsController::CreateNotification(engine::SystemTimePoint fireTime) {
    static const std::vector<std::string> none;
    // Before any controller has started the shared lists hold no value, and the empty list stands
    // in for them.
    const std::string title = PickText(_titles->has_value() ? **_titles : none);
    const std::string body = PickText(_bodies->has_value() ? **_bodies : none);
    return CreateNotification(title, body, fireTime);
}

void NotificationsController::Start() {
    // Only an unset list is filled, so the texts of a controller that starts later are ignored.
    if (!_titles->has_value()) *_titles = _textTitles;
    if (!_bodies->has_value()) *_bodies = _textBodies;
    // Keeps the channel from being set up again by each later controller.
    if (!_manager) {
        _manager = &engine().notifications();
        // Without a platform there is nothing to set up; reminders then fail quietly.
        _manager->Initialize({{kChannelId, kChannelName, kChannelDescription}});
    }
    Load();
}

void NotificationsController::Load() {
    const engine::DeviceClock& clock = engine().clock();
    engine::KeyValueStore& store = engine().store();
    // Set before anything else because Save does nothing without it, and the Save at the end of
    // this method would be skipped.
    _loaded = true;
    if (store.HasKey(_prefNotificationName)) {
        const std::string text = store.GetString(_prefNotificationName);
        if (const std::optional<PackedDateTime> saved = PackedDateTime::Parse(text)) {
            // A time already past is kept as it is; the next FixedUpdate then finds it due and
            // schedules the reminder.
            _nextNotification = saved->InForce(clock);
            // Never set more than a day (or the first interval) ahead: further, the clock went back,
            // and waiting for it would stop the reminders for as long.
            const auto furthest = std::max<std::chrono::seconds>(
                std::chrono::duration_cast<std::chrono::seconds>(kDay),
                std::chrono::seconds(static_cast<std::int64_t>(std::max(_intervalInHours, 0.0f) * 3600.0f)));
            // The limit is the longer of a day and the interval: 6 hours allows 86400 seconds, 48
            // hours allows 172800. A negative interval counts as 0, which leaves the day.
            if (SecondsBetween(clock.LocalNow(), _nextNotification) > furthest) {
                engine::Log::Warning("The device clock is behind the saved reminder time: the next reminder is due a day from now");
                _nextNotification = clock.LocalNow() + kDay;
            }
            return;
        }
        SavedValues::WarnRejected(_prefNotificationName, SavedValues::QuotedText(text), "a packed date-time",
                                  "the reminders start again as after a first launch");
    }
    // Converted through fractional hours, so an interval of 1.5 sets the reminder 5400 seconds
    // ahead.
    _nextNotification = clock.LocalNow() + std::chrono::duration_cast<engine::SystemTimePoint::duration>(
                                               std::chrono::duration<double, std::ratio<3600>>(_intervalInHours));
    Save();
}

void NotificationsController::Save() {
    // OnDestroy saves even if Start never ran; without this check the default time would overwrite
    // the stored one.
    if (!_loaded) return;
    engine().store().SetString(_prefNotificationName,
                               PackedDateTime::FromLocal(_nextNotification, engine().clock().UtcOffset()).ToString());
}

void NotificationsController::FixedUpdate() {
    if (!_loaded) return;
    const engine::DeviceClock& clock = engine().clock();
    // Runs on every fixed step, so the usual case leaves here, before any text is drawn or
    // notification made.
    if (SecondsBetween(clock.LocalNow(), _nextNotification) > std::chrono::seconds(0)) return;
    // Counted from now, so three days of absence lead to one reminder and not three. It is moved
    // whether or not scheduling succeeds, so a service that returns false is not asked again on
    // each step.
    _nextNotification = clock.LocalNow() + kDay;
    // The service keeps UTC moments; the reminder time is the device's local time.
    CreateNotification(_nextNotification - clock.UtcOffset());
}

// Stores the time that FixedUpdate has moved, which it does not write itself.
void NotificationsController::OnDestroy() { Save(); }

}  // namespace game
