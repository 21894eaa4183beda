#pragma once
// Backs the saved game up every few minutes of play (StoreBackups::kPeriodicInterval of the
// run's own time: real time in a window, virtual time in a headless run, so tests and CI
// exercise it too). A run that starts soon after the last backup waits for the rest of the
// interval; one that starts later backs up after a short while, so short sessions are backed
// up as well. Lives on an object of its own among those kept across scene loads.
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {
class Engine;
}  // namespace engine

namespace game {

class BackupSchedule : public engine::Component {
public:
    // The least play before the first backup of a run: the launch's own state is in the last
    // backup, or was just checked.
    static constexpr double kFirstBackupAfterSeconds = 30.0;

    // Creates the schedule's object when the engine has backups; nothing otherwise.
    static void StartUp(engine::Engine& engine);

    // The run's time (Time::unscaledTime) of the next backup.
    double nextBackupAt() const { return _nextBackupAt; }

    static void Fields(engine::FieldVisitor& v, BackupSchedule& self);

protected:
    void Start() override;
    void Update() override;

private:
    double _nextBackupAt = 0.0;
};

}  // namespace game
