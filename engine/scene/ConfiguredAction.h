#pragma once
// A call authored in scene data: on a target object, a component type and a method that the
// type registered by name, with an optional argument. States run lists of them on entry and
// exit; tutorial steps use them for their pointer commands.
//   { "target": { "ref": 12 }, "component": "SkeletonAnimation", "method": "PlayOnce", "argument": "idle" }
// The component "GameObject" names the object itself; its method "SetActive" takes a bool.
#include <string>
#include <vector>

#include "engine/scene/FieldVisitor.h"

namespace engine {

class GameObject;

struct ConfiguredAction {
    GameObject* target = nullptr;
    std::string component;
    std::string method;
    ActionArgument argument;

    static void Fields(FieldVisitor& v, ConfiguredAction& self);
    // Runs the call. A missing target, component or method is logged, not thrown: a broken
    // authored call must not stop the game.
    void Invoke() const;
};

using ActionList = std::vector<ConfiguredAction>;

void InvokeAll(const ActionList& actions);

template <>
struct FieldTraits<ActionArgument> {
    static constexpr bool kCustom = true;
    static void Read(FieldVisitor& v, std::string_view name, const nlohmann::json& j, ActionArgument& value);
    static void Write(FieldVisitor& v, const ActionArgument& value, nlohmann::json& out);
};

}  // namespace engine
