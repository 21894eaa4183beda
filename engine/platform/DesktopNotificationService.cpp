/*
 * Keeps reminders as a JSON list in the key-value store and shows them once their time has come.
 * Initialize must supply the channels before anything can be scheduled; after that DeliverDue is
 * meant to be polled with the current time. Schedule and DeliverDue load the list, change it and
 * save it back, while a cached next due time lets most polls return without touching the store.
 * Showing goes through a replaceable display function, by default libnotify loaded at run time,
 * and falls back to the log.
 */
#include "engine/platform/DesktopNotificationService.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace engine {

namespace {

using Seconds = std::chrono::seconds;

// Floor rounds down before 1970 too: half a second before the epoch gives -1, where a plain cast
// would give 0.
std::int64_t ToSeconds(SystemTimePoint t) { return std::chrono::floor<Seconds>(t.time_since_epoch()).count(); }

// Far enough for any reminder (the 23rd century), near enough for a time point in nanoseconds.
constexpr std::int64_t kLatestSeconds = 8'000'000'000;

// libnotify's C entry points, looked up once.
struct Libnotify {
    using Init = int (*)(const char*);
    using New = void* (*)(const char*, const char*, const char*);
    using Show = int (*)(void*, void**);
    using Unref = void (*)(void*);
    Init init = nullptr;
    New create = nullptr;
    Show show = nullptr;
    Unref unref = nullptr;
    // Set once notify_init has succeeded; after a failure the next reminder tries again.
    bool initialised = false;

    // The static keeps a null result as well, so a missing library is searched for and logged only
    // once.
    static Libnotify* Get() {
        static Libnotify* loaded = Load();
        return loaded;
    }
    // The library is left open on success because the stored pointers lead into its code.
    static Libnotify* Load() {
        void* handle = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            Log::Info("No desktop notifications (libnotify.so.4 is not installed): reminders go to the log");
            return nullptr;
        }
        static Libnotify lib;
        lib.init = reinterpret_cast<Init>(dlsym(handle, "notify_init"));
        lib.create = reinterpret_cast<New>(dlsym(handle, "notify_notification_new"));
        lib.show = reinterpret_cast<Show>(dlsym(handle, "notify_notification_show"));
        // This function belongs to GObject; dlsym finds it because it also searches the libraries
        // that the opened one depends on.
        lib.unref = reinterpret_cast<Unref>(dlsym(handle, "g_object_unref"));
        if (!lib.init || !lib.create || !lib.show || !lib.unref) {
            Log::Warning("libnotify.so.4 lacks the calls the game needs: reminders go to the log");
            return nullptr;
        }
        return &lib;
    }
};

}  // namespace

DesktopNotificationService::DesktopNotificationService(KeyValueStore& store, std::string appName,
                                                       SystemTimePoint startedAt, Display display)
    : _store(store), _appName(std::move(appName)), _startedAt(startedAt), _display(std::move(display)) {
    // The lambda owns a copy of the name and does not capture this, so it stays valid wherever the
    // function object goes.
    if (!_display) _display = [name = _appName](const Notification& n) { return ShowWithLibnotify(name, n); };
}

bool DesktopNotificationService::Initialize(const std::vector<NotificationChannel>& channels) {
    _channels = channels;
    return !_channels.empty();
}

// The blank notification gets the first channel, so it passes the channel check in Schedule unless
// the caller changes it.
std::optional<Notification> DesktopNotificationService::CreateNotification() {
    if (_channels.empty()) return std::nullopt;
    Notification blank;
    blank.channel = _channels.front().id;
    return blank;
}

bool DesktopNotificationService::Schedule(const Notification& notification) {
    const bool known = std::any_of(_channels.begin(), _channels.end(),
                                   [&](const NotificationChannel& c) { return c.id == notification.channel; });
    const std::int64_t at = ToSeconds(notification.deliveryTime);
    // Load accepts the same time range and gives up the whole list over one bad entry, so a time
    // outside it must not be saved.
    if (!known || at < -kLatestSeconds || at > kLatestSeconds) return false;
    std::vector<Notification> scheduled = Load();
    // Keeps the list sorted, with a new reminder after those of equal time: 20 added to 10, 20, 30
    // goes between 20 and 30.
    const auto later = std::upper_bound(
        scheduled.begin(), scheduled.end(), notification.deliveryTime,
        [](SystemTimePoint t, const Notification& n) { return t < n.deliveryTime; });
    scheduled.insert(later, notification);
    // Trimming the sorted list drops the latest reminders.
    if (scheduled.size() > kMaxScheduled) scheduled.resize(kMaxScheduled);
    Save(scheduled);
    return true;
}

// Example with a start at 100 and reminders at 90, 105 and 200: the first call, at 110, drops 90,
// shows 105 and keeps 200. Calls before 200 then return at once.
void DesktopNotificationService::DeliverDue(SystemTimePoint utcNow) {
    // An unknown next time forces a load, as on the first call; a known but empty one means
    // nothing is scheduled.
    if (_nextDueKnown && (!_nextDue || utcNow < *_nextDue)) return;
    std::vector<Notification> scheduled = Load();
    const std::size_t before = scheduled.size();
    std::vector<Notification> due;
    std::erase_if(scheduled, [&](const Notification& n) {
        if (n.deliveryTime > utcNow) return false;
        // Missed while the game was closed: not shown, see the header.
        if (_droppedMissed || n.deliveryTime >= _startedAt) due.push_back(n);
        return true;
    });
    // From now on whatever falls due is shown, however late the poll comes.
    _droppedMissed = true;
    // Saved before anything is shown, so a display call that throws cannot make the same reminders
    // appear again.
    if (scheduled.size() != before) Save(scheduled);
    // Needed when nothing was removed, because Save did not run then to set the cache.
    _nextDue = scheduled.empty() ? std::nullopt : std::optional(scheduled.front().deliveryTime);
    _nextDueKnown = true;
    for (const Notification& n : due)
        if (!_display(n)) Log::Info("Reminder: " + n.title + " - " + n.body);
}

std::vector<Notification> DesktopNotificationService::Scheduled() const { return Load(); }

// All or nothing: one malformed entry makes the result empty. The stored text itself stays
// untouched until the next Save.
std::vector<Notification> DesktopNotificationService::Load() const {
    std::vector<Notification> scheduled;
    if (!_store.HasKey(kScheduledPrefName)) return scheduled;
    const std::string text = _store.GetString(kScheduledPrefName);
    try {
        const nlohmann::json list = nlohmann::json::parse(text);
        if (!list.is_array()) throw JsonValueError("expected a list");
        for (const nlohmann::json& item : list) {
            if (!item.is_object()) throw JsonValueError("expected an object");
            Notification n;
            n.channel = JsonAs<std::string>(item.at("channel"));
            n.title = JsonAs<std::string>(item.at("title"));
            n.body = JsonAs<std::string>(item.at("body"));
            n.smallIcon = JsonAs<std::string>(item.at("smallIcon"));
            n.largeIcon = JsonAs<std::string>(item.at("largeIcon"));
            const auto at = static_cast<std::int64_t>(json_read::Signed(item.at("time"), -kLatestSeconds, kLatestSeconds));
            n.deliveryTime = SystemTimePoint{Seconds(at)};
            scheduled.push_back(std::move(n));
        }
    } catch (const std::exception& error) {
        // Only a damaged save holds anything else: the reminders are lost, nothing more.
        Log::Warning(std::string("Saved \"") + kScheduledPrefName + "\" is not a list of reminders (" + error.what() +
                     "); no reminders are kept");
        return {};
    }
    if (scheduled.size() > kMaxScheduled) scheduled.resize(kMaxScheduled);
    // Schedule's binary search and the cached next due time rely on this order; a stable sort
    // keeps reminders of equal time as they were saved.
    std::stable_sort(scheduled.begin(), scheduled.end(),
                     [](const Notification& a, const Notification& b) { return a.deliveryTime < b.deliveryTime; });
    return scheduled;
}

void DesktopNotificationService::Save(const std::vector<Notification>& scheduled) {
    nlohmann::json list = nlohmann::json::array();
    for (const Notification& n : scheduled)
        list.push_back({{"channel", n.channel}, {"title", n.title}, {"body", n.body}, {"smallIcon", n.smallIcon},
                        {"largeIcon", n.largeIcon}, {"time", ToSeconds(n.deliveryTime)}});
    _store.SetString(kScheduledPrefName, list.dump());
    // Refreshed with each save, so that a new reminder earlier than the cached time is not skipped
    // by DeliverDue's early return.
    _nextDue = scheduled.empty() ? std::nullopt : std::optional(scheduled.front().deliveryTime);
    _nextDueKnown = true;
}

// Returns false at whichever step fails, which makes DeliverDue log the reminder instead.
bool DesktopNotificationService::ShowWithLibnotify(const std::string& appName, const Notification& notification) {
    Libnotify* lib = Libnotify::Get();
    if (!lib) return false;
    if (!lib->initialised) lib->initialised = lib->init(appName.c_str()) != 0;
    if (!lib->initialised) return false;
    // The phone's icon names ("small_icon") mean nothing to a desktop theme: no icon.
    void* shown = lib->create(notification.title.c_str(), notification.body.c_str(), nullptr);
    if (!shown) return false;
    const bool ok = lib->show(shown, nullptr) != 0;
    // Gives up this code's reference whether or not showing worked; otherwise each reminder would
    // leak an object.
    lib->unref(shown);
    return ok;
}

}  // namespace engine
