/*
 * Copies the saved game into dated files and, at launch, puts the newest usable one back when the
 * save cannot be played. BackupNow has CopyDatabase fill a hidden temporary file, renames it to
 * its dated name and calls Prune, which asks the rotation what to keep. Open walks List from the
 * newest and has TryCandidate open a scratch copy as a real store; the first copy that passes goes
 * to ReplaceFile. Stamp writes the time into the name and ParseStamp reads it back, so the two
 * must agree.
 */
#include "engine/store/StoreBackups.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "backup-";
constexpr std::string_view kExtension = ".db";
// "20261224T153000.250Z"
constexpr std::size_t kStampLength = 20;
// How long a copy waits for a lock another connection holds on the save before SQLite gives up
// with a busy error.
constexpr int kBusyTimeoutMs = 2000;
constexpr std::size_t kMaxReasonLength = 24;

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// += glues the suffix on without a separator: "save.db" and "-wal" give "save.db-wal", where /
// would name a file inside a folder.
fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += std::string(suffix);
    return out;
}

// The time is floored twice so the remainder stays within 0 to 999 even before 1970. The date part
// gives 15 characters and ".250Z" five more, the 20 that ParseStamp demands.
std::string Stamp(SystemTimePoint time) {
    const auto millis = std::chrono::floor<std::chrono::milliseconds>(time);
    const auto seconds = std::chrono::floor<std::chrono::seconds>(millis);
    const std::time_t t = std::chrono::system_clock::to_time_t(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buffer[40];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%S", &utc);
    std::snprintf(buffer + n, sizeof buffer - n, ".%03dZ", static_cast<int>((millis - seconds).count()));
    return buffer;
}

// Reads back the form Stamp writes; any other text gives nothing, so List leaves that file out.
// The length test comes first because the later ones index up to 19.
std::optional<SystemTimePoint> ParseStamp(std::string_view text) {
    if (text.size() != kStampLength || text[8] != 'T' || text[15] != '.' || text[19] != 'Z') return std::nullopt;
    for (std::size_t i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 16, 17, 18})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    auto number = [&](std::size_t from, std::size_t count) {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const std::chrono::year_month_day date{std::chrono::year(number(0, 4)), std::chrono::month(number(4, 2)),
                                           std::chrono::day(number(6, 2))};
    const int hours = number(9, 2), minutes = number(11, 2), seconds = number(13, 2);
    // For "20261224T153000.250Z" the pieces are 2026, 12, 24, 15, 30, 0 and 250; digits that form
    // no date, such as 20260230, are refused here.
    if (!date.ok() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
    return std::chrono::sys_days(date) + std::chrono::hours(hours) + std::chrono::minutes(minutes) +
           std::chrono::seconds(seconds) + std::chrono::milliseconds(number(16, 3));
}

// Letters, digits and '-' of the reason, lower case, so the name stays a plain file name.
std::string FileReason(std::string_view reason) {
    std::string out;
    for (char c : reason) {
        if (out.size() >= kMaxReasonLength) break;
        // isalnum and tolower are undefined for a negative char, which a byte of a UTF-8 letter
        // can be. "Moving out!" becomes "moving-out": the space turns into a dash, the mark is
        // dropped.
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u)) out.push_back(static_cast<char>(std::tolower(u)));
        else if (c == '-' || c == ' ' || c == '_') out.push_back('-');
    }
    return out.empty() ? std::string("backup") : out;
}

// What a rename or a new file did to a folder reaches the disk only when the folder is synced.
bool SyncPath(const fs::path& path, bool folder) {
    const int fd = open(path.c_str(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

void RemoveQuietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

void RemoveStoreFiles(const fs::path& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal", ".lock"}) RemoveQuietly(WithSuffix(path, suffix));
}

// Closes the handle on every return path. SQLite hands back a handle even when opening fails, so
// it must be closed then too; it is null only when memory ran out, and closing null does nothing.
struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
    std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
};

// Copies the committed state of `from` into the new file `to`, synced to the disk when
// `durable`; an error text on failure.
std::optional<std::string> CopyDatabase(const fs::path& from, const fs::path& to, bool durable) {
    Connection source, target;
    // A connection of its own reads the last commit: what an open transaction of the game has
    // written so far is not in it.
    if (sqlite3_open_v2(from.c_str(), &source.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return "cannot open the save: " + source.Error();
    sqlite3_busy_timeout(source.db, kBusyTimeoutMs);
    sqlite3_exec(source.db, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
    if (sqlite3_open_v2(to.c_str(), &target.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return "cannot create " + to.string() + ": " + target.Error();
    // The copy becomes a backup only by its rename: one sync of the whole file before that does
    // what SQLite's syncs of each step would.
    sqlite3_exec(target.db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(target.db, "main", source.db, "main");
    if (backup == nullptr) return "cannot start the copy: " + target.Error();
    // One step copies every page under one read of the source: a consistent snapshot.
    const int step = sqlite3_backup_step(backup, -1);
    // Finishing comes before the result is looked at: it frees the backup object on both paths,
    // and an unfinished one would keep the target from closing.
    sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE) return std::string("the copy failed: ") + sqlite3_errstr(step);
    // A backup is one file: read later, it makes no log beside itself. Restored, it runs in WAL
    // mode again.
    if (sqlite3_exec(target.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return "cannot finish the copy: " + target.Error();
    // Closed by hand rather than by the destructor, so a failure can be reported and the file is
    // complete before it is synced. The null afterwards keeps the destructor from closing it
    // twice.
    if (sqlite3_close(target.db) != SQLITE_OK) return "cannot close the copy: " + target.Error();
    target.db = nullptr;
    if (durable && !SyncPath(to, false)) return "cannot sync the copy to the disk";
    return std::nullopt;
}

}  // namespace

// _folder is worked out from the member, since the parameter has been moved from by then; this
// relies on _storePath being declared before _folder.
StoreBackups::StoreBackups(fs::path storePath, const DeviceClock& clock, ConsistencyCheck check,
                           BackupRotation rotation)
    : _storePath(std::move(storePath)),
      _folder(FolderFor(_storePath)),
      _clock(&clock),
      _check(std::move(check)),
      _rotation(rotation) {}

fs::path StoreBackups::FolderFor(const fs::path& storePath) { return WithSuffix(storePath, ".backups"); }

std::vector<StoreBackups::Backup> StoreBackups::List() const {
    std::vector<Backup> out;
    std::error_code error;
    // A missing folder sets the error, so the loop never starts and the list is empty.
    for (fs::directory_iterator it(_folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kPrefix) || !name.ends_with(kExtension)) continue;
        const std::string_view stamp = std::string_view(name).substr(kPrefix.size(), kStampLength);
        if (const auto made = ParseStamp(stamp)) out.push_back({it->path(), *made});
    }
    std::sort(out.begin(), out.end(), [](const Backup& a, const Backup& b) {
        return a.made != b.made ? a.made > b.made : a.file.filename() > b.file.filename();
    });
    return out;
}

std::optional<fs::path> StoreBackups::BackupNow(std::string_view reason) {
    std::error_code error;
    if (!fs::is_regular_file(_storePath, error)) return std::nullopt;  // nothing saved yet
    fs::create_directories(_folder, error);
    if (error) {
        Log::Error("Cannot make a backup of the saved game: the folder " + Quoted(_folder) + " cannot be made (" +
                   error.message() + ")");
        return std::nullopt;
    }
    const std::string base = std::string(kPrefix) + Stamp(Now()) + "-" + FileReason(reason);
    fs::path file = _folder / (base + std::string(kExtension));
    // Two backups in the same millisecond with the same reason get "-2", "-3" and so on. The
    // number goes at the end, which leaves the stamp where List looks for it.
    for (int n = 2; fs::exists(file, error); ++n)
        file = _folder / (base + "-" + std::to_string(n) + std::string(kExtension));
    // Hidden and unlisted until it is whole and on the disk.
    const fs::path temporary = _folder / ("." + file.filename().string() + ".tmp");
    RemoveStoreFiles(temporary);

    if (const std::optional<std::string> failure = CopyDatabase(_storePath, temporary, _durable)) {
        RemoveStoreFiles(temporary);
        Log::Error("Cannot make a backup of the saved game in " + Quoted(_folder) + ": " + *failure +
                   ". The game goes on");
        return std::nullopt;
    }
    fs::rename(temporary, file, error);
    if (error) {
        RemoveStoreFiles(temporary);
        Log::Error("Cannot make a backup of the saved game: " + Quoted(file) + " cannot be written (" +
                   error.message() + ")");
        return std::nullopt;
    }
    if (_durable) SyncPath(_folder, true);
    Log::Debug("Saved game backed up to " + Quoted(file));
    // Old backups go only once the new one is in place; a failed attempt returns earlier and
    // removes none.
    Prune();
    return file;
}

void StoreBackups::Prune() {
    // A copy left half made by a game that was killed or lost power: one game at a time holds
    // the save, so no other is being written now.
    std::error_code error;
    for (fs::directory_iterator it(_folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // ".tmp" is searched for anywhere in the name because SQLite puts "-wal" or "-journal"
        // after it. Finished backups start with "backup-", never with a dot.
        if (name.starts_with(".") && (name.find(".tmp") != std::string::npos || name.starts_with(".restoring.db")))
            RemoveQuietly(it->path());
    }
    const std::vector<Backup> backups = List();
    std::vector<SystemTimePoint> made;
    for (const Backup& backup : backups) made.push_back(backup.made);
    const std::vector<bool> keep = _rotation.Keep(made, Now());
    for (std::size_t i = 0; i < backups.size(); ++i) {
        if (keep[i]) continue;
        std::error_code error;
        fs::remove(backups[i].file, error);
        if (error) Log::Warning("Cannot remove the old backup " + Quoted(backups[i].file) + ": " + error.message());
    }
}

std::optional<fs::path> StoreBackups::TryCandidate(const Backup& backup) {
    const fs::path copy = _folder / ".restoring.db";
    RemoveStoreFiles(copy);
    std::error_code error;
    // An empty file would open as a fresh game: no backup to restore.
    if (fs::file_size(backup.file, error) == 0 || error) return std::nullopt;
    // Opening a store can write to its file or move it aside, so this is tried on a copy and the
    // backup itself stays as it was.
    fs::copy_file(backup.file, copy, fs::copy_options::overwrite_existing, error);
    std::optional<std::string> failure;
    if (error) {
        failure = "cannot be copied (" + error.message() + ")";
    } else {
        try {
            SqliteKeyValueStore store(copy);
            if (!store.MovedAsidePath().empty()) {
                failure = "is damaged";
                // Only the scratch copy was set aside; the backup it came from still exists, so
                // these pieces can go. The lock file kept the copy's own name and is removed
                // further down.
                for (const char* suffix : {"", "-wal", "-shm", "-journal"})
                    RemoveQuietly(WithSuffix(store.MovedAsidePath(), suffix));
            } else if (store.Count() == 0) {
                failure = "holds nothing";
            } else if (_check) {
                failure = _check(store);
            }
        } catch (const StoreUnavailableError& e) {
            failure = std::string("cannot be opened: ") + e.what();
        }
    }
    // The store closed above has written its log into the copy: one file, ready to move in.
    RemoveQuietly(WithSuffix(copy, ".lock"));
    if (!failure) return copy;
    Log::Warning("The backup " + Quoted(backup.file) + " cannot be restored: it " + *failure);
    RemoveStoreFiles(copy);
    return std::nullopt;
}

std::unique_ptr<SqliteKeyValueStore> StoreBackups::Open(SqliteKeyValueStore::ConnectionHook onConnect) {
    auto store = std::make_unique<SqliteKeyValueStore>(_storePath, std::move(onConnect));
    const bool damaged = !store->MovedAsidePath().empty();
    std::string why = "SQLite reports it damaged";
    if (!damaged) {
        const std::optional<std::string> failure = _check ? _check(*store) : std::nullopt;
        if (!failure) return store;
        why = "it fails the game's check: " + *failure;
    }
    for (const Backup& backup : List()) {
        const std::optional<fs::path> copy = TryCandidate(backup);
        if (!copy) continue;
        // A damaged file was already set aside when the store opened, and a fresh one stands in
        // its place. A file that failed the check is still there, so keepCurrent is true to set it
        // aside now. An exception here leaves Open without trying older backups.
        store->ReplaceFile(*copy, !damaged);
        _restoredFrom = backup.made;
        _restoreNotice = backup.made;
        Log::Error("The saved game " + Quoted(_storePath) + " was restored from the backup " + Quoted(backup.file) +
                   " made " + Stamp(backup.made) + " (" + why + "; the file that failed is kept as " +
                   Quoted(store->MovedAsidePath()) + ")");
        return store;
    }
    if (damaged) Log::Error("No backup of the saved game can be restored; a new game starts");
    else
        Log::Error("The saved game " + Quoted(_storePath) + " " + why +
                   "; no backup can be restored, so it is played as it is (values it cannot use fall back to "
                   "their defaults)");
    // Either the fresh store made after damage, or the save that failed the check, untouched by
    // the attempts above, which worked on copies.
    return store;
}

}  // namespace engine
