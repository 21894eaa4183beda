#pragma once
// Scene files and object copies. A scene file lists objects with ids; references between
// them are { "ref": id } or { "ref": id, "component": "Type" }. Reading is two passes:
// create every object and component with its values, then resolve the references.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

class Engine;
class Scene;

class SceneSerializer {
public:
    // Builds the objects of a scene document ({ "scene": name, "objects": [...] }) as roots
    // of `scene`, which is not live yet. Throws SerializationError naming the file, the
    // object and the field; on error nothing is added to the scene.
    static void Read(Engine& engine, Scene& scene, const nlohmann::json& document, const std::string& file);
    // Builds the root objects described by an objects list (scene files and templates).
    static std::vector<std::unique_ptr<GameObject>> ReadObjects(Engine& engine, const nlohmann::json& objects,
                                                                const std::string& file);
    // The scene file form of a scene (authoring tools write scenes back with it).
    static nlohmann::json Write(const Scene& scene);
    // A copy of `original` and its subtree, not attached anywhere and not yet active.
    static std::unique_ptr<GameObject> Copy(Engine& engine, const GameObject& original);
};

}  // namespace engine
