#pragma once
// One-shot calls made some seconds of game time later on behalf of a component: the
// state machine's timed switch, a customer's pause before leaving, an offer card sliding out.
#include <functional>

#include "engine/routine/Routine.h"

namespace engine {
class Component;
}

namespace game {

class ComponentExtension {
public:
    ComponentExtension() = delete;

    // Runs `callback` once, `time` seconds of game time from now, as a routine owned by
    // `component`. The call is lost with the component's routines: switching its object off,
    // destroying it or stopping all its routines cancels it for good.
    // Returns an empty handle, and schedules nothing, when the component is not active and
    // enabled right now or the callback is empty.
    static engine::RoutineHandle InvokeDelegate(engine::Component& component, std::function<void()> callback,
                                                float time);
};

}  // namespace game
