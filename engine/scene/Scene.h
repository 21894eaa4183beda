#pragma once
// A named set of root objects. A scene goes live once it is fully built; only then do its
// objects receive lifecycle calls.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    bool live() const { return _live; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }

    GameObject& CreateRoot(std::string name);
    GameObject& AdoptRoot(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject& object);
    // Activates every object whose flags say so: Awake and OnEnable in scene order.
    void GoLive();
    // Destroys every object at once, with the hooks (used when the scene is replaced).
    void Unload();
    // An object by name among the roots, or a '/' path from a root.
    GameObject* Find(std::string_view path) const;

private:
    Engine& _engine;
    std::string _name;
    bool _live = false;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace engine
