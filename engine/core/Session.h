#pragma once
// State a game keeps for one running engine, by type: `session.Get<T>()` makes a T on first use
// and hands back the same one until the session goes. The engine owns one, made and dropped with
// it, and knows nothing of what the game keeps there.
//
// Game code that used to keep its level in statics reaches "the live session" through
// Session::Current(): the session of the engine last constructed or driven (a frame, a scene load,
// making or destroying objects, pausing, quitting), or, while no engine exists, one session of the
// process, so code run without an engine (tests of plain functions) still has somewhere to keep its
// state. What is kept there is handed to the next engine constructed (start-up code or a test may
// prepare a level's statics before making the engine), and the process's session starts empty
// again. Two engines in one process therefore never share what is kept this way. Engines are
// driven from one thread; Current() is not meant to be asked from the side jobs of other threads.
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Session {
public:
    Session() = default;
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    template <class T>
    T& Get() {
        return GetAt<T>(KeyOf<T>());
    }

    // The slot with this key (from NewKey), a T made on first use; every use of a key names one T.
    template <class T>
    T& GetAt(std::size_t key) {
        if (key < _slots.size() && _slots[key]) return static_cast<Slot<T>&>(*_slots[key]).value;
        return Make<T>(key, [] { return std::make_unique<Slot<T>>(); });
    }
    // As GetAt, making the T from `initial` when the slot is new.
    template <class T>
    T& GetAt(std::size_t key, const T& initial) {
        if (key < _slots.size() && _slots[key]) return static_cast<Slot<T>&>(*_slots[key]).value;
        return Make<T>(key, [&initial] { return std::make_unique<Slot<T>>(initial); });
    }

    // A key no other type or forward uses; numbers are small, for an index.
    static std::size_t NewKey();

    // The live session: see the top of this file.
    static Session& Current();
    // The process's own session, current while no engine is.
    static Session& ProcessDefault();

    // For the engine: a session becomes the live one while its engine exists and is driven.
    void Enter();  // registers the session, takes over the process's session and makes it current
    void Leave();  // unregisters it; the one current before takes over
    void MakeCurrent();
    bool IsCurrent() const { return &Current() == this; }

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class T>
    struct Slot final : SlotBase {
        Slot() : value() {}
        explicit Slot(const T& initial) : value(initial) {}
        T value;
    };

    template <class T>
    static std::size_t KeyOf() {
        static const std::size_t key = NewKey();
        return key;
    }
    template <class T, class MakeSlot>
    T& Make(std::size_t key, MakeSlot makeSlot) {
        if (key >= _slots.size()) _slots.resize(key + 1);
        auto slot = makeSlot();
        T& value = slot->value;
        _slots[key] = std::move(slot);
        _order.push_back(key);
        return value;
    }
    static Session*& CurrentPointer();

    std::vector<std::unique_ptr<SlotBase>> _slots;
    std::vector<std::size_t> _order;  // the keys in the order made: dropped in reverse
};

}  // namespace engine
