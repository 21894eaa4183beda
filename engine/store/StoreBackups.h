#pragma once
// Backups of the saved game, and the way back to one when the save is damaged.
//
// A backup is a consistent copy of the store's file made with SQLite's online backup: it holds
// the last committed state, never half of a transaction that is still open, so a backup taken
// at the start of a player action holds the game as it was before the action. Each is written
// to a hidden temporary file, synced to the disk, and only then renamed into place (and the
// folder synced), so a power cut leaves either the whole backup or none.
//
// Backups live in the folder "<save>.backups" beside the save, one file each, named
// "backup-<UTC time>-<reason>.db" with the time to the millisecond ("20261224T153000.250Z");
// the name is what orders them. After each new backup the older ones are thinned out by a
// BackupRotation.
//
// At launch, Open opens the store. When SQLite reports the file damaged (the store sets it
// aside as "<save>.corrupt-<UTC time>"), or it fails the game's own consistency check (set
// aside the same way, only when a backup can take its place), the newest backup that opens,
// holds something and passes the check is copied into its place. That is logged, and
// restoredFrom() says when the backup was made so the game can tell the player. With no good
// backup, a damaged file leaves a fresh game as before, and a file failing the check is kept
// and played (its bad values fall back to their defaults as they are read). Nothing is
// deleted: set-aside files and backups that failed stay where they are.
//
// The engine knows no saved keys: the game hands over the check.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/DeviceClock.h"
#include "engine/store/BackupRotation.h"
#include "engine/store/SqliteKeyValueStore.h"

namespace engine {

class KeyValueStore;

class StoreBackups {
public:
    // Why the opened store cannot be played (one short line), or nothing when it can.
    using ConsistencyCheck = std::function<std::optional<std::string>(const KeyValueStore&)>;

    struct Backup {
        std::filesystem::path file;
        SystemTimePoint made;
    };

    // How often the game backs up during play.
    static constexpr std::chrono::minutes kPeriodicInterval{5};

    // `clock` dates the backups; it must outlive this object or be replaced with UseClock.
    StoreBackups(std::filesystem::path storePath, const DeviceClock& clock, ConsistencyCheck check = {},
                 BackupRotation rotation = {});

    // "<save>.backups".
    static std::filesystem::path FolderFor(const std::filesystem::path& storePath);

    void UseClock(const DeviceClock& clock) { _clock = &clock; }
    // Whether a backup waits until it is on the disk (the default). A headless simulation turns
    // that off: its backups are made the same way, without the syncs that would slow it down.
    void SetDurable(bool durable) { _durable = durable; }
    const std::filesystem::path& StorePath() const { return _storePath; }
    const std::filesystem::path& Folder() const { return _folder; }

    // Opens the store as described above; throws StoreUnavailableError as the store does for a
    // file it refuses (in use, unreadable, a newer version...), which is left as it is.
    std::unique_ptr<SqliteKeyValueStore> Open(SqliteKeyValueStore::ConnectionHook onConnect = {});

    // When the backup that Open restored was made; nothing when none was restored.
    const std::optional<SystemTimePoint>& restoredFrom() const { return _restoredFrom; }
    // restoredFrom() the first time it is asked, then nothing: the player is told once a run.
    std::optional<SystemTimePoint> TakeRestoreNotice() { return std::exchange(_restoreNotice, std::nullopt); }

    // Makes a backup of what the store's file holds now, then thins out the older ones. `reason`
    // ("periodic", "moving-out", "purchase", "import") goes into the file name, letters, digits
    // and '-' only. Returns the new file, or nothing when no backup could be made (no save yet,
    // a full disk: logged; the game goes on).
    std::optional<std::filesystem::path> BackupNow(std::string_view reason);

    // The backups in the folder, newest first; files of other names are ignored.
    std::vector<Backup> List() const;

private:
    // Copies `backup` to a temporary file and opens it as a store: the copy if it opens, holds
    // something and passes the check; else nothing, and the copy is removed.
    std::optional<std::filesystem::path> TryCandidate(const Backup& backup);
    void Prune();
    SystemTimePoint Now() const { return _clock->UtcNow(); }

    std::filesystem::path _storePath;
    std::filesystem::path _folder;
    const DeviceClock* _clock;
    ConsistencyCheck _check;
    BackupRotation _rotation;
    std::optional<SystemTimePoint> _restoredFrom;
    std::optional<SystemTimePoint> _restoreNotice;
    bool _durable = true;
};

}  // namespace engine
