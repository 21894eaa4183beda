#pragma once
// Reminders for absent players, through the device's notification service (the engine's). The
// first launch sets the reminder time `_intervalInHours` ahead and schedules nothing; whenever the
// game runs past that time, one reminder is scheduled for a day later and the time moves there.
// Titles and texts are drawn from lists set in the scene; they are localisation ids, shown in
// the language in force when the reminder is scheduled. The lists and the service are taken
// from the first controller that starts and shared by later ones (statics of the engine's
// session). A service that creates no notifications (no platform: headless runs) makes
// scheduling return false, quietly.
//   { "type": "NotificationsController", "fields": { "_intervalInHours": 24,
//       "_textTitles": ["notification_title"], "_textBodies": ["notification_body_1", "notification_body_2"] } }
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DeviceClock.h"
#include "engine/core/Random.h"
#include "engine/core/SessionValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {
class NotificationService;
}  // namespace engine

namespace game {

class NotificationsController : public engine::Component {
public:
    static constexpr const char* _prefNotificationName = "nextNotification";
    static constexpr const char* kChannelId = "first";
    static constexpr const char* kChannelName = "Notifications";
    static constexpr const char* kChannelDescription = "just a notification";
    static constexpr const char* kSmallIcon = "small_icon";
    static constexpr const char* kLargeIcon = "large_icon";

    // Schedules one reminder for the UTC moment `time`; false when the service gives no
    // notification to fill in (or refuses it), or no controller has started yet.
    static bool CreateNotification(const std::string& title, const std::string& body, engine::SystemTimePoint time);
    // The same with a title and a text drawn from the shared lists (each on its own).
    static bool CreateNotification(engine::SystemTimePoint fireTime);
    // One entry of `texts`, uniformly, localised; "" for an empty list. Draws from a generator of
    // the reminders' own, so the game's shared random sequence is not moved by them.
    static std::string PickText(const std::vector<std::string>& texts);

    // "nextNotification", a packed local date-time.
    void Save();
    void Load();
    // When the next reminder is due to be scheduled: the device's local time.
    engine::SystemTimePoint nextNotification() const { return _nextNotification; }

    static void Fields(engine::FieldVisitor& v, NotificationsController& self);

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    float _intervalInHours = 24.0f;
    std::vector<std::string> _textTitles;
    std::vector<std::string> _textBodies;
    engine::SystemTimePoint _nextNotification{};
    bool _loaded = false;

    static inline engine::SessionValue<std::optional<std::vector<std::string>>> _titles;
    static inline engine::SessionValue<std::optional<std::vector<std::string>>> _bodies;
    static inline engine::SessionValue<engine::NotificationService*> _manager;
    static inline engine::SessionValue<engine::RandomSource> _random{engine::RandomSource(0x7e4d)};
};

}  // namespace game
