#pragma once
// Routines: C++20 coroutines that continue over frames, resumed by the engine's scheduler on
// the main thread.
//   Routine Component::Blink() { co_await NextFrame{}; co_await WaitSeconds{0.5f}; ... }
// A Routine is owned by the component that started it and ends with it. A Task<T> has no
// owner: it runs until it completes and can be awaited from routines and other tasks.
// g++ 12 destroys the captures of a lambda twice when the lambda is built inside a co_await
// expression's temporary: name the task first (`auto t = WaitUntil(...); co_await t;`).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

class RoutineScheduler;
template <class T>
class Task;

// What a suspended coroutine waits for.
struct Wait {
    enum class Kind { Frame, GameTime, UnscaledTime, Predicate };
    Kind kind = Kind::Frame;
    double until = 0.0;
    std::uint64_t frame = 0;  // a frame wait resumes in this frame or later
    std::function<bool()> predicate;
};

// Awaitables.
struct NextFrame {};
struct WaitSeconds {
    float seconds;
};  // game time
struct WaitRealSeconds {
    float seconds;
};  // unscaled time
struct WaitUntil {
    std::function<bool()> predicate;
};

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// Shared by the promises of Routine and Task: the current wait and the scheduler's hooks.
struct ScheduledPromise {
    Wait wait;
    RoutineScheduler* scheduler = nullptr;
    bool registered = false;

    ScheduledPromise() = default;
    ScheduledPromise(const ScheduledPromise&) = delete;
    ScheduledPromise& operator=(const ScheduledPromise&) = delete;
    // A task's frame ends by itself; it tells the scheduler so that no stale handle is kept.
    ~ScheduledPromise();

    struct Awaiter {
        ScheduledPromise* promise;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h);
        void await_resume() const noexcept {}
    };
    Awaiter Prepare(Wait w);

    Awaiter await_transform(NextFrame);
    Awaiter await_transform(WaitSeconds w);
    Awaiter await_transform(WaitRealSeconds w);
    Awaiter await_transform(WaitUntil w);
    template <class T>
    auto await_transform(const Task<T>& task);
};

class Routine {
public:
    struct promise_type : ScheduledPromise {
        std::exception_ptr exception;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
        using ScheduledPromise::await_transform;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }
    Handle Release() { return std::exchange(_handle, {}); }

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

// The outcome of a task, shared between the running coroutine and whoever holds the Task.
template <class T>
struct TaskState {
    bool done = false;
    std::exception_ptr exception;
    std::optional<T> value;
};
template <>
struct TaskState<void> {
    bool done = false;
    std::exception_ptr exception;
};

template <class T = void>
class Task {
public:
    struct promise_base : ScheduledPromise {
        std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_never final_suspend() noexcept {
            state->done = true;
            return {};
        }
        void unhandled_exception() { state->exception = std::current_exception(); }
        using ScheduledPromise::await_transform;
    };
    struct promise_void : promise_base {
        Task get_return_object() { return Task(this->state); }
        void return_void() {}
    };
    struct promise_value : promise_base {
        Task get_return_object() { return Task(this->state); }
        template <class U>
        void return_value(U&& v) {
            this->state->value.emplace(std::forward<U>(v));
        }
    };
    using promise_type = std::conditional_t<std::is_void_v<T>, promise_void, promise_value>;

    Task() = default;
    bool IsCompleted() const { return _state && _state->done; }
    bool IsFaulted() const { return IsCompleted() && _state->exception != nullptr; }
    std::exception_ptr Exception() const { return _state ? _state->exception : nullptr; }
    // The result of a completed task; rethrows the task's exception.
    decltype(auto) Result() const {
        if (_state->exception) std::rethrow_exception(_state->exception);
        if constexpr (!std::is_void_v<T>) return *_state->value;
    }
    const std::shared_ptr<TaskState<T>>& state() const { return _state; }

private:
    explicit Task(std::shared_ptr<TaskState<T>> s) : _state(std::move(s)) {}
    std::shared_ptr<TaskState<T>> _state;
};

// Awaiting a task polls it once per frame and passes its result or exception on.
template <class T>
auto ScheduledPromise::await_transform(const Task<T>& task) {
    struct TaskAwaiter {
        Awaiter inner;
        std::shared_ptr<TaskState<T>> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> h) { inner.await_suspend(h); }
        decltype(auto) await_resume() const {
            if (state->exception) std::rethrow_exception(state->exception);
            if constexpr (!std::is_void_v<T>) return *state->value;
        }
    };
    auto state = task.state();
    return TaskAwaiter{Prepare(Wait{Wait::Kind::Predicate, 0.0, 0, [state] { return state->done; }}), state};
}

}  // namespace engine
