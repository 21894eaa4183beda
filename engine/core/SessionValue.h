#pragma once
// A static of the game whose value lives in the live session (engine/core/Session.h): the forward
// object is the static's name, the value is each session's own. Declared as
//     static inline engine::SessionValue<TaskManager*> _staticTaskManager;
//     static inline engine::SessionValue<int> _level{kHighest};   // the value a new session starts with
// and used like the value: `_staticTaskManager = this`, `if (_staticTaskManager)`,
// `_staticTaskManager->Save()`, `_orders->push_back(order)`, `*_orders`, `_orders.Get()`. One that
// holds a pointer reads like the pointer: `*_store` is the store itself.
#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/core/Session.h"

namespace engine {

template <class T>
class SessionValue {
public:
    SessionValue() : _key(Session::NewKey()) {}
    explicit SessionValue(T initial) : _key(Session::NewKey()), _initial(std::move(initial)) {}
    SessionValue(const SessionValue&) = delete;
    SessionValue& operator=(const SessionValue&) = delete;

    // This value in the live session; in another session it is another value.
    T& Get() const { return Session::Current().GetAt<T>(_key, _initial); }
    T& In(Session& session) const { return session.GetAt<T>(_key, _initial); }

    // A value that holds a pointer reads like that pointer: `*` and `->` reach what it points at.
    decltype(auto) operator*() const {
        if constexpr (std::is_pointer_v<T>) return *Get();
        else return Get();
    }
    auto operator->() const {
        if constexpr (std::is_pointer_v<T>) return Get();
        else return &Get();
    }
    operator T&() const { return Get(); }  // NOLINT: implicit on purpose, reads like the static it was

    template <class U>
    requires std::is_assignable_v<T&, U&&> SessionValue& operator=(U&& value) {
        Get() = std::forward<U>(value);
        return *this;
    }

private:
    std::size_t _key;
    T _initial{};
};

}  // namespace engine
