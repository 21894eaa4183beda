/*
 * Runs a NotificationsController in an engine whose clock is virtual and whose notification
 * platform is a recorder, so a day can pass in one call and what would be shown can be read back.
 * A small scene built from JSON carries the controller; loading another scene ends it, and a new
 * one picks up the reminder time from the store. The saved time and nextNotification() are in
 * local time, while delivery times handed to the platform are in UTC.
 */
#include "game/services/NotificationsController.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/NotificationService.h"
#include "engine/store/KeyValueStore.h"
#include "game/common/PackedDateTime.h"

namespace {

using game::NotificationsController;
using std::chrono::hours;
using std::chrono::seconds;

// A platform that keeps what it is given; one that can create nothing when asked.
class RecordingService : public engine::NotificationService {
public:
    bool creates = true;
    std::vector<engine::NotificationChannel> channels;
    std::vector<engine::Notification> scheduled;
    bool Initialize(const std::vector<engine::NotificationChannel>& c) override {
        channels = c;
        return true;
    }
    std::optional<engine::Notification> CreateNotification() override {
        if (!creates) return std::nullopt;
        engine::Notification blank;
        // Takes the first registered channel, so a notification created before Initialize would
        // carry an empty channel.
        blank.channel = channels.empty() ? "" : channels.front().id;
        return blank;
    }
    bool Schedule(const engine::Notification& n) override {
        scheduled.push_back(n);
        return true;
    }
};

class NotificationsControllerTest : public ::testing::Test {
protected:
    engine::Engine eng;
    // Bound from eng, so it has to be declared after it.
    engine::VirtualClock& clock = eng.UseVirtualClock();
    RecordingService* service = nullptr;

    NotificationsControllerTest() {
        auto owned = std::make_unique<RecordingService>();
        // Taken before the move, which leaves owned null. The engine owns the recorder from then
        // on, and the pointer holds as long as eng does.
        service = owned.get();
        eng.setNotifications(std::move(owned));
    }
    // The returned controller belongs to the loaded scene, so the reference is dead after the next
    // scene load. Titles and bodies differ in number by default, two against three.
    NotificationsController& Start(std::vector<std::string> titles = {"t1", "t2"}) {
        nlohmann::json scene = {{"objects", {{{"id", 1}, {"name", "Notifications"}, {"components", {{
            {"type", "NotificationsController"},
            {"fields", {{"_textTitles", titles}, {"_textBodies", {"b1", "b2", "b3"}}}}}}}}}}};
        eng.LoadSceneFromJson("N", scene.dump(), "n.json");
        eng.Tick(0.02f);
        return *eng.activeScene().Find("Notifications")->GetComponent<NotificationsController>();
    }
    // Needs a controller to have saved a time already, since the parsed value is dereferenced
    // without a check.
    engine::SystemTimePoint Saved() {
        return game::PackedDateTime::Parse(eng.store().GetString(NotificationsController::_prefNotificationName))
            ->InForce(clock);
    }
    // Drops the fraction of a second before comparing.
    static std::int64_t Secs(engine::SystemTimePoint t) {
        return std::chrono::floor<seconds>(t.time_since_epoch()).count();
    }
};

TEST_F(NotificationsControllerTest, FirstLaunchSetsTheTimeADayAheadAndSchedulesNothing) {
    Start();
    for (int i = 0; i < 20; ++i) eng.Tick(0.02f);
    EXPECT_TRUE(service->scheduled.empty());
    EXPECT_EQ(Secs(Saved()), Secs(clock.LocalNow() + hours(24)));
    ASSERT_EQ(service->channels.size(), 1u);
    EXPECT_EQ(service->channels[0].id, "first");
    EXPECT_EQ(service->channels[0].name, "Notifications");
    EXPECT_EQ(service->channels[0].description, "just a notification");
}

TEST_F(NotificationsControllerTest, ThirtyHoursLaterOneReminderGoesOutForADayAfter) {
    Start();
    // Ends the first controller before the clock moves, as if the game had been closed.
    eng.LoadSceneFromJson("Empty", R"({"objects": []})", "e.json");  // the controller saves as it goes
    // The first launch saved a mark at 24 hours, so at 30 it is 6 hours overdue. The next reminder
    // counts from now: it falls 54 hours after the first launch, not 48.
    clock.Advance(hours(30));
    NotificationsController& controller = Start();
    // Many frames with one reminder expected: the overdue mark must be moved on when it is
    // handled, or later frames would schedule again.
    for (int i = 0; i < 200; ++i) eng.Tick(0.02f);
    ASSERT_EQ(service->scheduled.size(), 1u);
    const engine::Notification& n = service->scheduled[0];
    EXPECT_EQ(Secs(n.deliveryTime), Secs(clock.UtcNow() + hours(24)));
    EXPECT_EQ(n.smallIcon, "small_icon");
    EXPECT_EQ(n.largeIcon, "large_icon");
    EXPECT_EQ(n.channel, "first");
    EXPECT_TRUE(n.title == "t1" || n.title == "t2") << n.title;
    EXPECT_EQ(Secs(controller.nextNotification()), Secs(clock.LocalNow() + hours(24)));
    eng.LoadSceneFromJson("Empty", R"({"objects": []})", "e.json");
    EXPECT_EQ(Secs(Saved()), Secs(clock.LocalNow() + hours(24)));
}

TEST_F(NotificationsControllerTest, AServiceThatCreatesNoneMakesSchedulingReturnFalse) {
    Start();
    // The recorder now returns nullopt, and both overloads must turn that into false without
    // reaching Schedule.
    service->creates = false;
    EXPECT_FALSE(NotificationsController::CreateNotification(clock.UtcNow() + hours(1)));
    EXPECT_FALSE(NotificationsController::CreateNotification("a", "b", clock.UtcNow()));
    EXPECT_TRUE(service->scheduled.empty());
    service->creates = true;
    EXPECT_TRUE(NotificationsController::CreateNotification("a", "b", clock.UtcNow()));
}

TEST_F(NotificationsControllerTest, WithOneTitleEveryReminderUsesIt) {
    Start({"only"});
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(NotificationsController::CreateNotification(clock.UtcNow()));
    for (const engine::Notification& n : service->scheduled) EXPECT_EQ(n.title, "only");
}

TEST_F(NotificationsControllerTest, AClockSetBackDoesNotStopTheReminders) {
    Start();
    eng.LoadSceneFromJson("Empty", R"({"objects": []})", "e.json");
    // The saved mark was one day ahead; with the clock 200 days back it lies 201 days ahead.
    // Keeping it would silence the reminders for that long, so the controller starts again at 24
    // hours from the new now.
    clock.Advance(-hours(24 * 200));
    NotificationsController& controller = Start();
    EXPECT_EQ(Secs(controller.nextNotification()), Secs(clock.LocalNow() + hours(24)));
}

TEST(NullNotificationsTest, AnEngineWithoutAPlatformCreatesNone) {
    engine::Engine eng;
    EXPECT_FALSE(eng.notifications().CreateNotification());
}

}  // namespace
