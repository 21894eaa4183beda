#pragma once
// Reminders on a desktop. The phone platforms keep scheduled notifications and show them when
// they fall due; a desktop has no such store, so the reminders are kept in the key-value store
// (under kScheduledPrefName, at most kMaxScheduled of them, the soonest kept) and shown while
// the game runs: when one falls due during play it goes to the desktop's notification daemon
// through libnotify, or to the log when the desktop offers none. libnotify is loaded when the
// first reminder is shown (dlopen of "libnotify.so.4", never linked), so a system without it
// runs as well. Reminders that fell due while the game was closed are dropped unseen when it
// starts again: they were meant for an absent player who is now back.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/NotificationService.h"

namespace engine {

class KeyValueStore;

class DesktopNotificationService final : public NotificationService {
public:
    static constexpr const char* kScheduledPrefName = "scheduled_notifications";
    static constexpr std::size_t kMaxScheduled = 16;

    // Shows a due notification on the desktop; false when it could not (it is logged instead).
    using Display = std::function<bool(const Notification&)>;

    // `appName` names the game to the notification daemon; reminders due before `startedAt`
    // are dropped unseen.
    DesktopNotificationService(KeyValueStore& store, std::string appName, SystemTimePoint startedAt,
                               Display display = {});

    bool Initialize(const std::vector<NotificationChannel>& channels) override;
    std::optional<Notification> CreateNotification() override;
    bool Schedule(const Notification& notification) override;
    void DeliverDue(SystemTimePoint utcNow) override;

    // The reminders waiting, soonest first, as saved.
    std::vector<Notification> Scheduled() const;

    // Through libnotify, loaded on first use; false when it is missing or the daemon refuses.
    static bool ShowWithLibnotify(const std::string& appName, const Notification& notification);

private:
    std::vector<Notification> Load() const;
    void Save(const std::vector<Notification>& scheduled);

    KeyValueStore& _store;
    std::string _appName;
    SystemTimePoint _startedAt;
    Display _display;
    std::vector<NotificationChannel> _channels;
    bool _droppedMissed = false;
    // The soonest saved delivery time, known after the first look: the loop's check stays cheap.
    std::optional<SystemTimePoint> _nextDue;
    bool _nextDueKnown = false;
};

}  // namespace engine
