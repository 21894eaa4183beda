/*
 * Runs the reminder service against an in-memory store and a fake display that records titles.
 * Time is always passed in, at construction and at each delivery, so a test can move hours ahead
 * without waiting. Making a second service on the same store plays the part of the next launch.
 * The tests follow reminders through saving, delivery, being missed, unreadable saved data and the
 * limit on their number.
 */
#include "engine/platform/DesktopNotificationService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/MemoryKeyValueStore.h"

namespace {

using engine::DesktopNotificationService;
using engine::Notification;
using std::chrono::hours;

// A fixed moment instead of the real clock; the tests use hours relative to it, so the results
// don't depend on when they run.
const engine::SystemTimePoint kStart{hours(24 * 365 * 56)};

// The store belongs to the fixture and outlives the services made in a test, which is what carries
// reminders from one service to the next.
class DesktopNotificationServiceTest : public ::testing::Test {
protected:
    engine::MemoryKeyValueStore store;
    std::vector<std::string> shown;
    bool displayWorks = true;

    DesktopNotificationService Make(engine::SystemTimePoint startedAt = kStart) {
        // The callback captures the fixture, not the local service, so it stays valid after the
        // service is returned. Its result tells the service whether the reminder was displayed.
        DesktopNotificationService service(store, "Bistro", startedAt, [this](const Notification& n) {
            if (displayWorks) shown.push_back(n.title);
            return displayWorks;
        });
        // CreateNotification gives nothing until this has been called, so a service made without
        // it can't be used with Schedule below.
        service.Initialize({{"first", "Notifications", "just a notification"}});
        return service;
    }
    static bool Schedule(DesktopNotificationService& service, const std::string& title, engine::SystemTimePoint at) {
        std::optional<Notification> n = service.CreateNotification();
        if (!n) return false;
        n->title = title;
        n->deliveryTime = at;
        return service.Schedule(*n);
    }
};

TEST_F(DesktopNotificationServiceTest, RemindersAreKeptInTheStoreAndShownWhenDue) {
    {
        DesktopNotificationService service = Make();
        ASSERT_TRUE(Schedule(service, "later", kStart + hours(48)));
        ASSERT_TRUE(Schedule(service, "soon", kStart + hours(24)));
    }
    // The start is an hour in, before either reminder is due, so both are still listed. They come
    // back sorted by delivery time: "soon" is first although it was scheduled second.
    DesktopNotificationService again = Make(kStart + hours(1));  // the next launch
    ASSERT_EQ(again.Scheduled().size(), 2u);
    EXPECT_EQ(again.Scheduled()[0].title, "soon");
    again.DeliverDue(kStart + hours(2));
    EXPECT_TRUE(shown.empty());
    again.DeliverDue(kStart + hours(24));
    EXPECT_EQ(shown, std::vector<std::string>{"soon"});
    again.DeliverDue(kStart + hours(25));
    EXPECT_EQ(shown.size(), 1u);  // shown once
    // Another service reads the store afresh, which shows that the delivered reminder was removed
    // from the saved list too and not just from memory.
    EXPECT_EQ(Make().Scheduled().size(), 1u);
}

TEST_F(DesktopNotificationServiceTest, MissedWhileClosedAreDroppedAndWithoutADisplayLogged) {
    {
        DesktopNotificationService service = Make();
        ASSERT_TRUE(Schedule(service, "missed", kStart + hours(1)));
        ASSERT_TRUE(Schedule(service, "during play", kStart + hours(30)));
    }
    displayWorks = false;
    // At hour 29 the reminder for hour 1 is already past and is dropped without a word, while the
    // one for hour 30 falls due during this run. With the display failing, its title goes to the
    // log instead.
    DesktopNotificationService service = Make(kStart + hours(29));
    engine::LogCapture log;
    service.DeliverDue(kStart + hours(29));
    service.DeliverDue(kStart + hours(31));
    EXPECT_FALSE(log.Contains("missed")) << log.Text();
    EXPECT_TRUE(log.Contains("Reminder: during play")) << log.Text();
    EXPECT_TRUE(service.Scheduled().empty());
}

TEST_F(DesktopNotificationServiceTest, UninitialisedCreatesNoneAndDamagedListsAreDropped) {
    DesktopNotificationService bare(store, "Bistro", kStart, [](const Notification&) { return true; });
    EXPECT_FALSE(bare.CreateNotification());
    // Three kinds of damage: an entry with a field of the wrong type, text that isn't JSON, and
    // valid JSON that isn't a list.
    for (const char* saved : {"[{\"title\": 3}]", "not json", "{}"}) {
        SCOPED_TRACE(saved);
        store.SetString(DesktopNotificationService::kScheduledPrefName, saved);
        // The capture has to begin before Make, because the saved list is read and complained
        // about while the service is being made.
        engine::LogCapture log;
        DesktopNotificationService service = Make();
        EXPECT_TRUE(service.Scheduled().empty());
        EXPECT_TRUE(log.Contains("scheduled_notifications")) << log.Text();
        EXPECT_TRUE(Schedule(service, "fresh", kStart + hours(1)));
        EXPECT_EQ(service.Scheduled().size(), 1u);
    }
}

TEST_F(DesktopNotificationServiceTest, TheListStaysShort) {
    DesktopNotificationService service = Make();
    // Reminder i is due after 40 - i hours, so the last one added, "39", is the soonest. Turning
    // away new arrivals once the list is full would lose it; the latest ones have to go instead,
    // and Schedule still returns true.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(Schedule(service, std::to_string(i), kStart + hours(40 - i)));
    const std::vector<Notification> kept = service.Scheduled();
    ASSERT_EQ(kept.size(), DesktopNotificationService::kMaxScheduled);
    EXPECT_EQ(kept.front().title, "39");  // the soonest are kept
}

}  // namespace
