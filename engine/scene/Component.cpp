/*
 * Connects a component to its object's engine: enabling, routines and removal from the component
 * index all go through the owning object. Routine calls and setEnabled tolerate a component
 * without an object, but engine() and transform() need one.
 */
#include "engine/scene/Component.h"

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

int detail::NextLookupKey() {
    static int next = 0;
    // Keys count up from zero without gaps, so they can index the cast caches directly.
    return next++;
}

Component::~Component() {
    // The index holds raw pointers, so the component must leave it before its memory goes.
    if (_gameObject) _gameObject->engine()._componentIndex.Remove(*this);
}

Engine& Component::engine() const { return _gameObject->engine(); }

Transform& Component::transform() const { return _gameObject->transform(); }

const std::string& Component::typeName() const {
    // Gives unregistered types a string that outlives the returned reference.
    static const std::string unnamed;
    return _type ? _type->name : unnamed;
}

void Component::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    NoteLayoutChange();
    if (!_gameObject) return;
    Engine::HookScope hooks(engine());
    _gameObject->UpdateComponentEnabled(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled()) return {};
    return engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (_gameObject) engine().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (_gameObject) engine().routines().StopAll(this);
}

}  // namespace engine
