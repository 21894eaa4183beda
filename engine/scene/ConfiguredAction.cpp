/*
 * Runs calls authored in scene data: Invoke finds the component on the target by name, looks the
 * method up through the component's registered type and passes the stored argument. A missing
 * target, component or method, or an argument that does not convert, is logged and ends only that
 * call, so InvokeAll goes on to the next action. FieldTraits<ActionArgument> maps the argument
 * between JSON and the variant.
 */
#include "engine/scene/ConfiguredAction.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitorJson.h"
#include "engine/scene/GameObject.h"

namespace engine {

void ConfiguredAction::Fields(FieldVisitor& v, ConfiguredAction& self) {
    v("target", self.target);
    v("component", self.component);
    v("method", self.method);
    v("argument", self.argument);
}

void ConfiguredAction::Invoke() const {
    if (!target) {
        Log::Error("Configured call " + component + "." + method + " has no target");
        return;
    }
    // The object itself is not found among its components, so its single method is handled by hand
    // here.
    if (component == "GameObject") {
        if (method != "SetActive") {
            Log::Error("Configured call GameObject." + method + " on '" + target->name() + "' does not exist");
            return;
        }
        try {
            // A null argument converts to false and so deactivates the object; 1 or "true"
            // activates it, and "abc" throws ArgumentError.
            target->SetActive(detail::ArgumentAs<bool>(argument));
        } catch (const ArgumentError& e) {
            Log::Error("Configured call GameObject.SetActive on '" + target->name() + "': " + e.what());
        }
        return;
    }
    Component* c = target->GetComponent(component);
    if (!c) {
        Log::Error("Configured call " + component + "." + method + ": '" + target->name() + "' has no " + component);
        return;
    }
    const ConfiguredMethod* m = c->type()->FindMethod(*c, method);
    if (!m) {
        Log::Error("Configured call " + component + "." + method + " on '" + target->name() + "' does not exist");
        return;
    }
    try {
        (*m)(*c, argument);
    } catch (const ArgumentError& e) {
        // Thrown while converting the argument, before the method runs.
        Log::Error("Configured call " + component + "." + method + " on '" + target->name() + "': " + e.what());
    }
}

void InvokeAll(const ActionList& actions) {
    for (const auto& a : actions) a.Invoke();
}

void FieldTraits<ActionArgument>::Read(FieldVisitor& v, std::string_view name, const nlohmann::json& j,
                                       ActionArgument& value) {
    // The integer test must come before is_number, which also holds for integers: 2 becomes an
    // int, while 2.5 falls through to float.
    if (j.is_null()) value = std::monostate{};
    else if (j.is_boolean()) value = j.get<bool>();
    else if (j.is_number_integer()) value = v.As<int>(name, j);
    else if (j.is_number()) value = v.As<float>(name, j);
    else if (j.is_string()) value = j.get<std::string>();
    else v.Fail(name, "expected a number, text, true/false or null");
}

void FieldTraits<ActionArgument>::Write(FieldVisitor&, const ActionArgument& value, nlohmann::json& out) {
    out = std::visit(
        [](const auto& x) -> nlohmann::json {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::monostate>) return nullptr;
            else return x;
        },
        value);
}

}  // namespace engine
