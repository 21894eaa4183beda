#pragma once
// Which backups of the saved game to keep. Backups are made every few minutes of play and
// before the big steps (moving out, a purchase); keeping all would fill the disk, keeping only
// the newest would lose a good copy to a fault the player notices late. So a few tiers: the
// newest few, the newest of each of the last hours and of each of the last days that have one.
// Hours and days are counted in UTC, so the tiers do not shift with the device's time zone.
#include <chrono>
#include <vector>

#include "engine/core/DeviceClock.h"

namespace engine {

class BackupRotation {
public:
    int recent = 3;   // the newest backups, whenever made
    int hourly = 24;  // the newest of each hour, for this many of the latest hours that have one
    int daily = 14;   // the newest of each day, for this many of the latest days that have one

    // For each time in `made` (any order), whether that backup is kept. A backup dated after
    // `now` (the clock was set back since it was made) is kept and counts in no tier, so the
    // backups made from now on are kept by the tiers as usual; it falls into them once the
    // clock has caught up.
    std::vector<bool> Keep(const std::vector<SystemTimePoint>& made, SystemTimePoint now) const;
};

}  // namespace engine
