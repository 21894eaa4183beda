/*
 * Decides when a periodic backup falls due. Start sets the first due time from the age of the
 * backup at the front of the list, and Update compares it with unscaled time, then moves it on.
 */
#include "game/app/BackupSchedule.h"

#include <algorithm>
#include <chrono>

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/StoreBackups.h"

namespace game {

REGISTER_COMPONENT(BackupSchedule, engine::Component);

void BackupSchedule::Fields(engine::FieldVisitor&, BackupSchedule&) {}

void BackupSchedule::StartUp(engine::Engine& engine) {
    if (!engine.backups()) return;
    engine::GameObject& object = engine.CreateObject("Backup Schedule");
    object.AddComponent<BackupSchedule>();
    engine.DontDestroyOnLoad(object);
}

void BackupSchedule::Start() {
    const double interval = std::chrono::duration<double>(engine::StoreBackups::kPeriodicInterval).count();
    double wait = kFirstBackupAfterSeconds;
    if (const engine::StoreBackups* backups = engine().backups()) {
        const std::vector<engine::StoreBackups::Backup> made = backups->List();
        if (!made.empty()) {
            // Were the interval 300 seconds, a backup 200 seconds old would leave a wait of 100;
            // one 290 seconds old would leave 10, which is raised to 30.
            const double age = std::chrono::duration<double>(engine().clock().UtcNow() - made.front().made).count();
            // A backup from the clock's future (the clock was set back) waits a whole interval.
            wait = std::max(wait, age < 0.0 ? interval : interval - age);
        }
    }
    _nextBackupAt = engine().time().unscaledTime() + wait;
}

void BackupSchedule::Update() {
    const double now = engine().time().unscaledTime();
    if (now < _nextBackupAt) return;
    // Counted from now, not from the missed due time, so a long stall leads to one backup, not a
    // burst.
    _nextBackupAt = now + std::chrono::duration<double>(engine::StoreBackups::kPeriodicInterval).count();
    if (engine::StoreBackups* backups = engine().backups()) backups->BackupNow("periodic");
}

}  // namespace game
