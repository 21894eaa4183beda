#pragma once
// Resumes routines and tasks on the main thread once per frame, when what they wait for has
// come. Owned routines end with their component; tasks run until they complete.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Component;
class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // The scheduler of the engine running on this thread; tasks started by plain functions
    // (polling waits, loaders) resume through it, as they would on a main-thread context.
    static RoutineScheduler* Current();

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component* owner);
    // Resumes everything whose wait is over. Called by the engine once per frame.
    void Tick();
    std::size_t Count() const { return _liveCount; }
    const Time& time() const { return _time; }

private:
    friend struct ScheduledPromise;
    struct Entry {
        std::uint64_t id = 0;
        Component* owner = nullptr;
        std::coroutine_handle<> handle;
        ScheduledPromise* promise = nullptr;
        bool isRoutine = false;
        bool running = false;
        bool cancelled = false;
        bool dead = false;
    };
    void Register(ScheduledPromise* promise, std::coroutine_handle<> handle);
    void Forget(ScheduledPromise* promise);
    bool Due(const Wait& wait) const;
    void Finish(Entry& entry);
    void Kill(Entry& entry);
    void Compact();
    void MaybeCompact();

    const Time& _time;
    std::vector<Entry> _entries;
    std::uint64_t _nextId = 1;
    std::size_t _liveCount = 0;
    bool _dirty = false;
    int _ticking = 0;
    RoutineScheduler* _previousCurrent = nullptr;
};

}  // namespace engine
