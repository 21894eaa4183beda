#include "game/common/ComponentExtension.h"

#include "engine/scene/Component.h"

namespace game {
namespace {

// The callback and the delay live in the routine's frame, so the caller's copies may go.
engine::Routine DelayedCall(std::function<void()> callback, float time) {
    co_await engine::WaitSeconds{time};
    callback();
}

}  // namespace

engine::RoutineHandle ComponentExtension::InvokeDelegate(engine::Component& component, std::function<void()> callback,
                                                         float time) {
    if (!callback || !component.isActiveAndEnabled()) return {};
    return component.StartRoutine(DelayedCall(std::move(callback), time));
}

}  // namespace game
