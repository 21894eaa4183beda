#include "engine/core/Session.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

// The sessions of the engines that exist, the current one last.
std::vector<Session*>& LiveSessions() {
    // Never destroyed: the process's own session may leave after other statics are gone.
    static auto* sessions = new std::vector<Session*>;
    return *sessions;
}

}  // namespace

Session::~Session() {
    Leave();
    // What was made last may refer to what was made before it.
    for (auto it = _order.rbegin(); it != _order.rend(); ++it) _slots[*it].reset();
}

std::size_t Session::NewKey() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

Session*& Session::CurrentPointer() {
    static Session* current = nullptr;
    return current;
}

Session& Session::ProcessDefault() {
    static Session session;
    return session;
}

Session& Session::Current() {
    Session* current = CurrentPointer();
    return current ? *current : ProcessDefault();
}

void Session::Enter() {
    auto& live = LiveSessions();
    if (std::find(live.begin(), live.end(), this) != live.end()) return;
    // What was set while no engine was live (start-up code, a test preparing a level) belongs to
    // the engine made next; the process's session starts empty again.
    Session& process = ProcessDefault();
    if (this != &process && _slots.empty()) {
        _slots.swap(process._slots);
        _order.swap(process._order);
    }
    live.push_back(this);
    MakeCurrent();
}

void Session::Leave() {
    auto& live = LiveSessions();
    const auto found = std::find(live.begin(), live.end(), this);
    if (found == live.end()) return;
    live.erase(found);
    CurrentPointer() = live.empty() ? nullptr : live.back();
}

void Session::MakeCurrent() {
    if (CurrentPointer() == this) return;  // every frame asks: the usual answer costs nothing
    auto& live = LiveSessions();
    const auto found = std::find(live.begin(), live.end(), this);
    if (found == live.end()) return;  // not an engine's: only the process default is current without one
    std::rotate(found, found + 1, live.end());
    CurrentPointer() = this;
}

}  // namespace engine
