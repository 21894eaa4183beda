#pragma once
// An object of a scene: a name, an own active flag, ordered children, a transform and
// components. Objects own their children and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Affine2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Engine;
class Scene;

// Counts the changes of objects' places in the world, and hands out the stamps below. Shared by
// every engine, like layoutChanges.
inline std::uint64_t placementChanges = 0;

class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }
    int instanceId() const { return _instanceId; }
    // The id the object has in its scene file (0 for objects created at run time).
    int fileId() const { return _fileId; }
    void setFileId(int id) { _fileId = id; }
    Engine& engine() const { return *_engine; }
    Scene* scene() const { return _scene; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool destroyed() const { return _destroyPending; }

    GameObject* parent() const { return _parent; }
    std::size_t childCount() const { return _children.size(); }
    GameObject& child(std::size_t index) const { return *_children.at(index); }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }
    std::size_t siblingIndex() const;
    // A direct child by name, or a path of names separated by '/'.
    GameObject* Find(std::string_view path) const;
    GameObject& CreateChild(std::string name);
    // Takes ownership of `child` as the last child; activation follows this object.
    GameObject& AddChild(std::unique_ptr<GameObject> child);
    // Moves this object under another parent (null: a root of its scene), keeping its local
    // transform; activation follows the new parent.
    void SetParent(GameObject* parent);

    // The transform for writing. It may be written through the reference at any later moment, so
    // from now on the object's place is compared with what it was when asked (see UnmovedSince);
    // objects that move often move through the setters instead.
    Transform& transform();
    const Transform& transform() const { return _transform; }
    Vec3 position() const;
    void setPosition(Vec3 world);
    Vec3 localPosition() const { return _transform.localPosition; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(float degrees);
    void setLocalScale(Vec3 s);
    void setLocalTransform(const Transform& t);
    // Whether the object's place in the world is still what it was at `stamp`, a value of
    // placementChanges: neither its own nor an ancestor's transform changed, nor its parent. What
    // is worked out from the place (the world mapping here, an interface element's placement)
    // keeps the stamp it was worked out at and is worked out again when this fails.
    bool UnmovedSince(std::uint64_t stamp) const;
    Vec3 lossyScale() const;
    // Maps a point from this object's local space into world space.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        AddComponent(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (T* t = c->template As<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (T* t = c->template As<T>()) out.push_back(t);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // This object first, then its descendants depth first; inactive ones only on request.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy && _scene) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& ch : _children)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // A component by registered type name (or a registered base type's name).
    Component* GetComponent(std::string_view typeName) const;

private:
    friend class Engine;
    friend class Scene;
    friend class Component;
    friend class ComponentIndex;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy && _scene) return;
        for (const auto& c : _components)
            if (!c->_destroyed)
                if (T* t = c->template As<T>()) out.push_back(t);
        for (const auto& ch : _children) ch->CollectInChildren<T>(out, includeInactive);
    }
    bool ParentChainActive() const;
    Vec3 SlowPosition() const;
    // Its place changed: a new stamp.
    void NoteMoved() { _movedAt = ++placementChanges; }
    // For a transform handed out for writing: a new stamp when it differs from the one last seen.
    void CatchUp() const;
    // Brings the world mapping and depth below up to date with the stamp.
    void UpdateWorld() const;
    // Brings the hierarchy's activation in line with the flags, calling the hooks.
    void RefreshActivation();
    void Activate();
    void Deactivate();
    void UpdateComponentEnabled(Component& c);

    Engine* _engine;
    Scene* _scene = nullptr;
    GameObject* _parent = nullptr;
    std::string _name;
    int _instanceId;
    int _fileId = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyPending = false;
    std::uint64_t _order = 0;  // its place in scene order, as the component index last numbered it
    Transform _transform;
    // When the own transform or the parent last changed (a value of placementChanges).
    mutable std::uint64_t _movedAt = ++placementChanges;
    bool _lent = false;      // the transform was handed out for writing
    mutable Transform _seen;  // that transform as last compared
    // Worked out from the place, with the stamp they were worked out at (none yet: UINT64_MAX).
    mutable std::uint64_t _worldAt = UINT64_MAX;
    mutable Affine2D _worldMap;  // local space to world space (x and y)
    mutable float _worldZ = 0.0f;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace engine
