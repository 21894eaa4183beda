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
#include <type_traits>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Engine;
class GameObject;
struct ComponentType;
struct Transform;

namespace detail {
// A small number per C++ type that components are looked up as (a component type or an
// interface), handed out on first use.
int NextLookupKey();
template <class T>
int LookupKey() {
    static const int key = NextLookupKey();
    return key;
}
}  // namespace detail

// Counts the changes interface layouts depend on: children added, moved or removed, objects
// and components switched on or off, components added or removed, and the settings of
// rectangles and layouts. A layout that has seen no change since it last arranged keeps its
// placement. Shared by every engine: another engine's changes only cost an extra arrangement.
inline std::uint64_t layoutChanges = 0;
inline void NoteLayoutChange() { ++layoutChanges; }

// Whether the components of one registered type are a T, per lookup key: worked out with one
// cast the first time and read afterwards, so lookups over many components cast only the hits.
struct CastCache {
    enum : signed char { unknown = 0, no = 1, yes = 2 };
    std::vector<signed char> known;
};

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

    // This component as a T (a component type or an interface), or null.
    template <class T>
    T* As();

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
    friend class ComponentIndex;

    GameObject* _gameObject = nullptr;
    const ComponentType* _type = nullptr;
    CastCache* _casts = nullptr;  // its type's, null for unregistered types
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false;
    bool _destroyed = false;
    int _behaviourIndex[4] = {-1, -1, -1, -1};  // slots in the engine's hook lists
    int _routineCount = 0;
    // Its place in the engine's index of components by class (ComponentIndex).
    int _indexGroup = -1;
    int _indexSlot = -1;
    std::uint64_t _indexSeq = 0;
};

template <class T>
T* Component::As() {
    if constexpr (std::is_same_v<T, Component>) {
        return this;
    } else {
        // Without a registered type the component may be of any class: ask the cast.
        if (!_casts) return dynamic_cast<T*>(this);
        const auto key = static_cast<std::size_t>(detail::LookupKey<T>());
        if (key >= _casts->known.size()) _casts->known.resize(key + 1, CastCache::unknown);
        signed char& known = _casts->known[key];
        if (known == CastCache::no) return nullptr;
        if (known == CastCache::unknown) {
            T* cast = dynamic_cast<T*>(this);
            known = cast ? CastCache::yes : CastCache::no;
            return cast;
        }
        // A component class reaches its base by a fixed offset; an interface needs the cast.
        if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(this);
        else return dynamic_cast<T*>(this);
    }
}

}  // namespace engine
