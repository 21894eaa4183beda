#pragma once
// Typed multicast events. A handler is a value with an identity: a free function, or an
// object together with a member function. Subscribing the same value twice adds it twice;
// removing takes out the last matching subscription. Raising calls handlers in
// subscription order; a handler removed during a raise is not called afterwards, and a
// handler added during a raise is first called on the next raise.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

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
        requires std::is_base_of_v<C, T>
    Delegate(T* object, R (C::*member)(P...)) : _target(static_cast<C*>(object)), _thunk(nullptr) {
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

    void Add(const Handler& handler) { _handlers.push_back({handler, true}); }
    void Remove(const Handler& handler) {
        for (auto it = _handlers.rbegin(); it != _handlers.rend(); ++it) {
            if (it->alive && it->handler == handler) {
                it->alive = false;
                if (_raising == 0) _handlers.erase(std::next(it).base());
                else _dirty = true;
                return;
            }
        }
    }
    Event& operator+=(const Handler& handler) { Add(handler); return *this; }
    Event& operator-=(const Handler& handler) { Remove(handler); return *this; }

    void Clear() {
        if (_raising == 0) { _handlers.clear(); return; }
        for (auto& e : _handlers) e.alive = false;
        _dirty = true;
    }
    bool Empty() const {
        for (const auto& e : _handlers)
            if (e.alive) return false;
        return true;
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& e : _handlers) n += e.alive ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++_raising;
        const std::size_t count = _handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!_handlers[i].alive) continue;
            Handler h = _handlers[i].handler;  // the vector may grow while h runs
            h(args...);
        }
        if (--_raising == 0 && _dirty) {
            std::erase_if(_handlers, [](const Entry& e) { return !e.alive; });
            _dirty = false;
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        Handler handler;
        bool alive;
    };
    std::vector<Entry> _handlers;
    int _raising = 0;
    bool _dirty = false;
};

}  // namespace engine
