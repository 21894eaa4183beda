#pragma once
// Local reminders of the device, as the phone platforms offer them: the game registers its
// channels once, asks for a notification, fills it in and schedules it for a moment; the
// platform delivers it then, whether the game runs or not. Desktops deliver while the game runs
// (DesktopNotificationService); runs without a desktop have a service that creates none
// (NullNotificationService), so scheduling there fails quietly.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DeviceClock.h"

namespace engine {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
};

struct Notification {
    std::string channel;  // the id of a registered channel
    std::string title;
    std::string body;
    std::string smallIcon;
    std::string largeIcon;
    SystemTimePoint deliveryTime;  // UTC
};

class NotificationService {
public:
    virtual ~NotificationService() = default;
    // Registers the channels notifications go out on; false when the service cannot.
    virtual bool Initialize(const std::vector<NotificationChannel>& channels) = 0;
    // A blank notification on the first registered channel, or nothing when the service cannot
    // create one (no platform, not initialised).
    virtual std::optional<Notification> CreateNotification() = 0;
    // Schedules a notification made by CreateNotification; false when it was refused.
    virtual bool Schedule(const Notification& notification) = 0;
    // Shows what has fallen due by `utcNow`; the windowed loop calls it on every pass.
    virtual void DeliverDue(SystemTimePoint utcNow) { (void)utcNow; }
};

}  // namespace engine
