#pragma once
// Typed multicast events. Connect() returns a Subscription that keeps the handler subscribed
// while it lives. A handler is also a value with an identity: a free function, or an object
// together with a member function; Add()/+= of the same value twice adds it twice, and
// Remove()/-= takes out the last matching one. Raising calls handlers in subscription order;
// a handler removed during a raise is not called afterwards, and a handler added during a
// raise is first called on the next raise.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Subscription.h"

namespace engine {

template <class... Args>
class Delegate {
public:
    using Thunk = void (*)(void* target, const void* fn, Args... args);

    Delegate() = default;

    // A free function (or a captureless lambda converted to one).
    Delegate(void (*fn)(Args...)) {  // NOLINT: implicit on purpose, `event += &Function`
        using F = void (*)(Args...);
        __builtin_memcpy(_memberStorage.bytes, &fn, sizeof(F));
        _thunk = [](void*, const void* storage, Args... args) {
            F f;
            __builtin_memcpy(&f, storage, sizeof(F));
            f(args...);
        };
    }

    // An object and one of its member functions: `Delegate(this, &Chef::OnTaskAdded)`.
    // The object may be of a class derived from the member's class.
    template <class T, class C, class R, class... P>
    requires std::is_base_of_v<C, T> Delegate(T* object, R (C::*member)(P...))
        : _target(static_cast<C*>(object)), _thunk(nullptr) {
        static_assert(sizeof...(P) == sizeof...(Args));
        Bind<C, R (C::*)(P...)>(member);
    }

    // A callable without identity of its own (a capturing lambda); it compares equal only
    // to copies of this same delegate.
    template <class F>
    static Delegate FromCallable(F callable) {
        Delegate d;
        d._callable = std::make_shared<std::function<void(Args...)>>(std::move(callable));
        d._target = d._callable.get();
        d._thunk = &CallCallable;
        return d;
    }

    void operator()(Args... args) const { _thunk(_target, _memberStorage.data(), args...); }
    explicit operator bool() const { return _thunk != nullptr; }

    bool operator==(const Delegate& other) const {
        return _target == other._target && _thunk == other._thunk && _memberStorage == other._memberStorage;
    }

private:
    struct Storage {
        alignas(std::max_align_t) unsigned char bytes[2 * sizeof(void*)] = {};
        const void* data() const { return bytes; }
        bool operator==(const Storage& o) const {
            for (std::size_t i = 0; i < sizeof(bytes); ++i)
                if (bytes[i] != o.bytes[i]) return false;
            return true;
        }
    };

    template <class T, class M>
    void Bind(M member) {
        static_assert(sizeof(M) <= sizeof(Storage::bytes));
        __builtin_memcpy(_memberStorage.bytes, &member, sizeof(M));
        _thunk = [](void* target, const void* fn, Args... args) {
            M m;
            __builtin_memcpy(&m, fn, sizeof(M));
            (static_cast<T*>(target)->*m)(args...);
        };
    }

    static void CallCallable(void* target, const void*, Args... args) {
        (*static_cast<std::function<void(Args...)>*>(target))(args...);
    }

    void* _target = nullptr;
    Thunk _thunk = nullptr;
    Storage _memberStorage;
    std::shared_ptr<std::function<void(Args...)>> _callable;

    template <class...>
    friend class Event;
};

template <class... Args>
class Event {
public:
    using Handler = Delegate<Args...>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // The handler stays subscribed while the returned Subscription lives.
    [[nodiscard]] Subscription Connect(const Handler& handler) {
        State& state = Ensure();
        const std::uint64_t id = state.nextId++;
        state.entries.push_back({handler, id, true});
        return Subscription(std::weak_ptr<detail::ConnectionList>(_state), id);
    }
    [[nodiscard]] Subscription Connect(void (*fn)(Args...)) { return Connect(Handler(fn)); }
    template <class T, class C, class R, class... P>
    requires std::is_base_of_v<C, T>
    [[nodiscard]] Subscription Connect(T* object, R (C::*member)(P...)) { return Connect(Handler(object, member)); }
    template <class F>
    requires(!std::is_convertible_v<F, Handler> && std::is_invocable_v<F&, Args...>) [[nodiscard]] Subscription
        Connect(F callable) {
        return Connect(Handler::FromCallable(std::move(callable)));
    }

    // Subscriptions by value, taken out again with an equal handler.
    void Add(const Handler& handler) { Ensure().entries.push_back({handler, 0, true}); }
    void Remove(const Handler& handler) {
        if (!_state) return;
        auto& entries = _state->entries;
        for (std::size_t i = entries.size(); i-- > 0;) {
            if (entries[i].alive && entries[i].handler == handler) {
                _state->Kill(i);
                return;
            }
        }
    }
    Event& operator+=(const Handler& handler) {
        Add(handler);
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

    void Clear() {
        if (!_state) return;
        if (_state->raising == 0) {
            _state->entries.clear();
            return;
        }
        for (auto& e : _state->entries) e.alive = false;
        _state->dirty = true;
    }
    bool Empty() const { return Count() == 0; }
    std::size_t Count() const {
        std::size_t n = 0;
        if (_state)
            for (const auto& e : _state->entries) n += e.alive ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        if (!_state) return;
        // Held for the raise: a handler may destroy the object this event belongs to.
        const std::shared_ptr<State> state = _state;
        ++state->raising;
        const std::size_t count = state->entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!state->entries[i].alive) continue;
            Handler h = state->entries[i].handler;  // the vector may grow while h runs
            h(args...);
        }
        if (--state->raising == 0 && state->dirty) {
            std::erase_if(state->entries, [](const Entry& e) { return !e.alive; });
            state->dirty = false;
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        Handler handler;
        std::uint64_t id;  // 0 for a handler added by value
        bool alive;
    };
    // Shared with the subscriptions, which only hold it weakly and so outlive the event safely.
    struct State final : detail::ConnectionList {
        std::vector<Entry> entries;
        int raising = 0;
        bool dirty = false;
        std::uint64_t nextId = 1;

        void Kill(std::size_t i) noexcept {
            entries[i].alive = false;
            if (raising == 0) entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            else dirty = true;
        }
        void Disconnect(std::uint64_t id) noexcept override {
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (entries[i].id == id) {
                    if (entries[i].alive) Kill(i);
                    return;
                }
        }
        bool Holds(std::uint64_t id) const noexcept override {
            for (const auto& e : entries)
                if (e.id == id) return e.alive;
            return false;
        }
    };

    State& Ensure() {
        if (!_state) _state = std::make_shared<State>();  // most events never get a handler
        return *_state;
    }

    std::shared_ptr<State> _state;
};

}  // namespace engine
