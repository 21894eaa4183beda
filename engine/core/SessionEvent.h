#pragma once
// A static event of the game whose handlers live in the live session (engine/core/Session.h), so
// two engines in one process do not call each other's handlers. It offers what Event<Args...>
// does; declared as
//     static inline engine::SessionEvent<ECurrencyType, ScalableCurrency> OnCurrencyPut;
// and used as before: `auto sub = OnCurrencyPut.Connect(this, &X::Handler)`, `OnCurrencyPut.Invoke(...)`.
#include <cstddef>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Session.h"
#include "engine/core/Subscription.h"

namespace engine {

template <class... Args>
class SessionEvent {
public:
    using Handler = typename Event<Args...>::Handler;

    SessionEvent() : _key(Session::NewKey()) {}
    SessionEvent(const SessionEvent&) = delete;
    SessionEvent& operator=(const SessionEvent&) = delete;

    // This event in the live session.
    Event<Args...>& Get() const { return Session::Current().GetAt<Event<Args...>>(_key); }
    Event<Args...>& In(Session& session) const { return session.GetAt<Event<Args...>>(_key); }

    template <class... H>
    [[nodiscard]] Subscription Connect(H&&... handler) {
        return Get().Connect(std::forward<H>(handler)...);
    }
    void Add(const Handler& handler) { Get().Add(handler); }
    void Remove(const Handler& handler) { Get().Remove(handler); }
    SessionEvent& operator+=(const Handler& handler) {
        Get().Add(handler);
        return *this;
    }
    SessionEvent& operator-=(const Handler& handler) {
        Get().Remove(handler);
        return *this;
    }
    void Clear() { Get().Clear(); }
    bool Empty() const { return Get().Empty(); }
    std::size_t Count() const { return Get().Count(); }
    void Invoke(Args... args) { Get().Invoke(args...); }
    void operator()(Args... args) { Get().Invoke(args...); }

private:
    std::size_t _key;
};

}  // namespace engine
