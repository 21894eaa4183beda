#pragma once
// A behaviour attached to a GameObject. The engine calls its hooks in this order:
//   Awake      once, when its object is first active in the hierarchy (for a loaded scene:
//              for every active object before any Start);
//   OnEnable   each time it becomes enabled and active;
//   Start      once, before its first FixedUpdate or Update;
//   FixedUpdate / Update / LateUpdate while enabled and active;
//   OnApplicationPause / OnApplicationQuit when the application is paused or quits;
//   OnDisable  each time it stops being enabled and active;
//   OnDestroy  once, when it or its object is destroyed (only if it was awoken).
#include <cstdint>
#include <string>

#include "engine/routine/Routine.h"

namespace engine {

class Engine;
class GameObject;
struct ComponentType;
struct Transform;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *_gameObject; }
    Engine& engine() const;
    Transform& transform() const;

    bool enabled() const { return _enabled; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and switched on by the engine.
    bool isActiveAndEnabled() const { return _enableCalled; }
    bool awoken() const { return _awoken; }
    bool started() const { return _started; }

    // The registered type (null for components that are not registered by name).
    const ComponentType* type() const { return _type; }
    // The registered name, or "" for unregistered types.
    const std::string& typeName() const;

    template <class T>
    T* GetComponent() const;

    // Starts a routine owned by this component; it runs at once up to its first wait.
    // Returns an empty handle when the component is not active and enabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class ComponentRegistry;
    friend class RoutineScheduler;

    GameObject* _gameObject = nullptr;
    const ComponentType* _type = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;
    bool _destroyed = false;
    int _behaviourIndex = -1;  // slot in the engine's update list
    int _routineCount = 0;
};

}  // namespace engine
