#pragma once
// A connection to an Event that lasts as long as this value: destroying it, or Reset(),
// takes the handler out. A component keeps its subscriptions as members, so they go with it
// and nothing pairs a subscribe with an unsubscribe by hand. The event may die first: the
// subscription holds only a weak reference to the event's handler list.
#include <cstdint>
#include <memory>
#include <utility>

namespace engine {

namespace detail {
// The part of an event's handler list a subscription needs, whatever the event's arguments.
class ConnectionList {
public:
    virtual void Disconnect(std::uint64_t id) noexcept = 0;
    virtual bool Holds(std::uint64_t id) const noexcept = 0;

protected:
    ~ConnectionList() = default;
};
}  // namespace detail

class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::ConnectionList> list, std::uint64_t id) : _list(std::move(list)), _id(id) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : _list(std::move(other._list)), _id(std::exchange(other._id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _list = std::move(other._list);
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() noexcept {
        if (_id != 0)
            if (auto list = _list.lock()) list->Disconnect(_id);
        _list.reset();
        _id = 0;
    }
    // False once reset, moved from, cleared from its event, or when the event is gone.
    bool Connected() const noexcept {
        if (_id == 0) return false;
        auto list = _list.lock();
        return list && list->Holds(_id);
    }

private:
    std::weak_ptr<detail::ConnectionList> _list;
    std::uint64_t _id = 0;
};

}  // namespace engine
