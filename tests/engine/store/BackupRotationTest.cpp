// Which backups are kept: the newest few, the newest of each recent hour and of each recent day.
#include "engine/store/BackupRotation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using engine::BackupRotation;
using engine::SystemTimePoint;

// 2026-12-24 00:00 UTC.
const SystemTimePoint kDay = SystemTimePoint(std::chrono::sys_days(std::chrono::year(2026) / 12 / 24));

struct Case {
    std::string name;
    BackupRotation rotation;
    std::vector<std::chrono::minutes> made;  // after kDay
    std::chrono::minutes now;
    std::vector<bool> keep;
};

TEST(BackupRotationTest, KeepsTheNewestFewAndTheNewestOfEachRecentHourAndDay) {
    const BackupRotation small{.recent = 2, .hourly = 2, .daily = 2};
    const std::vector<Case> cases{
        {"none", small, {}, 0min, {}},
        {"fewer than the newest few", small, {10min}, 20min, {true}},
        // Every 5 minutes within one hour: the newest two; the hour's newest is one of them.
        {"within one hour", small, {5min, 10min, 15min, 20min}, 25min, {false, false, true, true}},
        // Order does not matter.
        {"any order", small, {20min, 5min, 15min, 10min}, 25min, {true, false, true, false}},
        // Hours 0, 1, 2: the newest two (hour 2) and the newest of hour 1; hour 0 is the third hour.
        {"hours",
         small,
         {50min, 55min, 110min, 115min, 125min, 130min},
         135min,
         {false, false, false, true, true, true}},
        // Days: the newest of day 0 is kept by the daily tier once later hours push it out of the hourly one.
        {"days",
         BackupRotation{.recent = 1, .hourly = 1, .daily = 2},
         {60min, 23h + 0min, 24h + 60min, 24h + 120min},
         24h + 130min,
         {false, true, false, true}},
        {"three days, two kept",
         BackupRotation{.recent = 1, .hourly = 0, .daily = 2},
         {60min, 24h + 60min, 48h + 60min},
         48h + 70min,
         {false, true, true}},
        // A clock set back: the backup from its future is kept and does not push out the new ones.
        {"from the future", small, {600min, 10min, 15min, 20min}, 25min, {true, false, true, true}},
        {"nothing kept by tiers of zero",
         BackupRotation{.recent = 0, .hourly = 0, .daily = 0},
         {5min, 10min},
         20min,
         {false, false}},
        // Two backups made at the same moment (moving out right after a periodic one): both counted.
        {"same moment", small, {10min, 10min, 5min}, 20min, {true, true, false}},
    };
    for (const Case& c : cases) {
        std::vector<SystemTimePoint> made;
        for (const auto m : c.made) made.push_back(kDay + m);
        EXPECT_EQ(c.rotation.Keep(made, kDay + c.now), c.keep) << c.name;
    }
}

TEST(BackupRotationTest, ADayOfPlayEveryFiveMinutesKeepsAFewDozen) {
    const BackupRotation rotation;
    std::vector<SystemTimePoint> made;
    for (auto t = 0min; t < 24h * 20; t += 5min) {
        made.push_back(kDay + t);
        const std::vector<bool> keep = rotation.Keep(made, kDay + t);
        std::vector<SystemTimePoint> kept;
        for (std::size_t i = 0; i < made.size(); ++i)
            if (keep[i]) kept.push_back(made[i]);
        made = kept;
    }
    // 3 newest + 24 hours + 14 days, overlapping.
    EXPECT_LE(made.size(), 41u);
    EXPECT_GE(made.size(), 24u + 13u);
    EXPECT_EQ(made.back(), kDay + 24h * 20 - 5min);
}

}  // namespace
