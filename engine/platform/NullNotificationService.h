#pragma once
// No notification platform (headless runs, tests): nothing can be created or scheduled.
#include "engine/platform/NotificationService.h"

namespace engine {

class NullNotificationService final : public NotificationService {
public:
    bool Initialize(const std::vector<NotificationChannel>&) override { return false; }
    std::optional<Notification> CreateNotification() override { return std::nullopt; }
    bool Schedule(const Notification&) override { return false; }
};

}  // namespace engine
