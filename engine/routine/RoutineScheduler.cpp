/*
 * Coroutines suspended on a wait are kept in one entry list, and Tick resumes those whose wait has
 * come due. Awaiting a wait goes through await_transform, which stores the condition in the
 * promise, where Tick reads it back through Due. Routines enter the list through Start, while
 * other coroutines are added by Register at their first suspension. Entries that end are only
 * marked dead by Kill and erased later by Compact, so loops over the list can keep their positions
 * while coroutine code runs.
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <string>

#include "engine/core/ExceptionText.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"

namespace engine {
namespace {
// Innermost scheduler on this thread; each scheduler remembers the one it replaced and puts it
// back on destruction.
thread_local RoutineScheduler* gCurrent = nullptr;
constexpr double kTimeTolerance = 1e-5;

}  // namespace

ScheduledPromise::~ScheduledPromise() {
    // A promise still registered here is being destroyed from outside the scheduler, so its entry
    // must drop the handle before it dangles.
    if (scheduler && registered) scheduler->Forget(this);
}

ScheduledPromise::Awaiter ScheduledPromise::Prepare(Wait w) {
    if (!scheduler) scheduler = RoutineScheduler::Current();
    wait = std::move(w);
    if (wait.kind == Wait::Kind::Frame && scheduler) wait.frame = scheduler->time().nextFrameIndex();
    return Awaiter{this};
}

void ScheduledPromise::Awaiter::await_suspend(std::coroutine_handle<> h) {
    // Only the first suspension adds an entry. Later waits just overwrite the promise's wait, and
    // routines were already marked registered by Start.
    if (!promise->registered && promise->scheduler) promise->scheduler->Register(promise, h);
}

ScheduledPromise::Awaiter ScheduledPromise::await_transform(NextFrame) { return Prepare(Wait{}); }

ScheduledPromise::Awaiter ScheduledPromise::await_transform(WaitSeconds w) {
    RoutineScheduler* s = scheduler ? scheduler : RoutineScheduler::Current();
    // The deadline is absolute: a wait of 0.5 begun at time 3.0 ends once time reaches 3.5, less
    // the tolerance.
    return Prepare(Wait{Wait::Kind::GameTime, (s ? s->time().time() : 0.0) + w.seconds, 0, {}});
}

ScheduledPromise::Awaiter ScheduledPromise::await_transform(WaitRealSeconds w) {
    RoutineScheduler* s = scheduler ? scheduler : RoutineScheduler::Current();
    return Prepare(Wait{Wait::Kind::UnscaledTime, (s ? s->time().unscaledTime() : 0.0) + w.seconds, 0, {}});
}

ScheduledPromise::Awaiter ScheduledPromise::await_transform(WaitUntil w) {
    return Prepare(Wait{Wait::Kind::Predicate, 0.0, 0, std::move(w.predicate)});
}

RoutineScheduler::RoutineScheduler(const Time& time) : _time(time), _previousCurrent(gCurrent) { gCurrent = this; }

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : _entries)
        if (!e.dead && e.handle) {
            e.promise->registered = false;  // the frame is going away with us
            e.handle.destroy();
        }
    if (gCurrent == this) gCurrent = _previousCurrent;
}

RoutineScheduler* RoutineScheduler::Current() { return gCurrent; }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto& promise = h.promise();
    promise.scheduler = this;
    // Set before the first resume, or the routine's first wait would register it a second time.
    promise.registered = true;
    const std::uint64_t id = _nextId++;
    _entries.push_back(Entry{id, owner, h, &promise, true, false, false, false});
    ++_liveCount;
    // Kill takes this back; StopAll returns early when the count is zero.
    if (owner) ++owner->_routineCount;
    // Run at once up to the first wait, as engines do when a routine is started.
    const std::size_t index = _entries.size() - 1;
    _entries[index].running = true;
    h.resume();
    Entry& entry = _entries[index];
    entry.running = false;
    // A routine that ended or was stopped before its first wait is finished here, and the caller
    // gets an empty handle.
    const bool finished = entry.dead || entry.cancelled || h.done();
    if (finished) Finish(entry);
    MaybeCompact();
    return finished ? RoutineHandle{} : RoutineHandle{id};
}

void RoutineScheduler::Register(ScheduledPromise* promise, std::coroutine_handle<> handle) {
    promise->registered = true;
    _entries.push_back(Entry{_nextId++, nullptr, handle, promise, false, false, false, false});
    ++_liveCount;
}

// Runs while the coroutine's frame is already being destroyed, so it clears the handle instead of
// destroying it again. An entry that is running is left for Tick, which sees the empty handle and
// kills it.
void RoutineScheduler::Forget(ScheduledPromise* promise) {
    for (auto& e : _entries)
        if (!e.dead && e.promise == promise) {
            e.handle = {};
            e.promise = nullptr;
            if (!e.running) Kill(e);
            break;
        }
    MaybeCompact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : _entries)
        if (!e.dead && e.id == handle.id) {
            // A coroutine may not be destroyed while it executes, so one that stops itself is only
            // flagged and finished once resume returns.
            if (e.running) e.cancelled = true;
            else Finish(e);
            break;
        }
    MaybeCompact();
}

void RoutineScheduler::StopAll(Component* owner) {
    if (!owner || owner->_routineCount == 0) return;
    for (auto& e : _entries)
        if (!e.dead && e.owner == owner) {
            if (e.running) e.cancelled = true;
            else Finish(e);
        }
    MaybeCompact();
}

bool RoutineScheduler::Due(const Wait& wait) const {
    switch (wait.kind) {
        case Wait::Kind::Frame: return _time.frameCount() >= wait.frame;
        // Frame durations are floats: a wait of 0.1 s must end after five frames of 0.02 s.
        case Wait::Kind::GameTime: return _time.time() >= wait.until - kTimeTolerance;
        case Wait::Kind::UnscaledTime: return _time.unscaledTime() >= wait.until - kTimeTolerance;
        // An empty predicate counts as due.
        case Wait::Kind::Predicate: return !wait.predicate || wait.predicate();
    }
    return true;
}

// Ends an entry: reports a routine's failure and destroys its frame.
void RoutineScheduler::Finish(Entry& entry) {
    if (entry.dead) return;
    if (entry.isRoutine && entry.handle) {
        // Entries hold type-erased handles; isRoutine guarantees that this one really has a
        // Routine promise.
        auto h = Routine::Handle::from_address(entry.handle.address());
        // The exception lives in the promise, so it must be read before the frame is destroyed.
        if (h.done() && h.promise().exception) {
            Log::Error("A routine of " + (entry.owner ? entry.owner->typeName() : std::string("an object")) +
                       " failed: " + ExceptionText(h.promise().exception));
        }
        // Cleared first, so that the promise's destructor does not call back into Forget.
        h.promise().registered = false;
        h.destroy();
    } else if (entry.handle) {
        entry.promise->registered = false;
        entry.handle.destroy();
    }
    Kill(entry);
}

// Does the bookkeeping only and leaves the frame alone. The dead check keeps both counts from
// dropping twice for one entry.
void RoutineScheduler::Kill(Entry& entry) {
    if (entry.dead) return;
    entry.dead = true;
    entry.handle = {};
    --_liveCount;
    if (entry.owner) --entry.owner->_routineCount;
    _dirty = true;
}

void RoutineScheduler::MaybeCompact() {
    // Erasing shifts entries, which would upset the index Tick is holding, so it waits until the
    // outermost tick is over.
    if (_ticking == 0 && _dirty) Compact();
}

void RoutineScheduler::Tick() {
    ++_ticking;
    // Entries added during this pass wait for the next one: with three at the start, a fourth
    // begun by the second is not visited now.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_entries[i].dead || !_entries[i].handle) continue;
        if (!Due(_entries[i].promise->wait)) continue;
        _entries[i].running = true;
        std::coroutine_handle<> h = _entries[i].handle;
        h.resume();
        Entry& entry = _entries[i];  // the vector may have grown while it ran
        entry.running = false;
        if (entry.dead) continue;
        if (!entry.handle) Kill(entry);  // a task that has completed
        else if (entry.cancelled || (entry.isRoutine && entry.handle.done())) Finish(entry);
    }
    --_ticking;
    MaybeCompact();
}

void RoutineScheduler::Compact() {
    std::erase_if(_entries, [](const Entry& e) { return e.dead; });
    _dirty = false;
}

}  // namespace engine
