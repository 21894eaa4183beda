#pragma once
// Component types registered by name: how to create one, which fields it has and which
// methods scene data may call on it. Scene files, copying and configured actions all use it.
//   REGISTER_COMPONENT(Chef, AbstractWorker);
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>

#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"

namespace engine {

struct ComponentType {
    std::string name;
    const ComponentType* base = nullptr;  // null for direct subclasses of Component
    std::function<std::unique_ptr<Component>()> create;
    void (*fields)(FieldVisitor&, Component&) = nullptr;  // this type's own fields only
    // Whether the type (or a base) has its own frame and fixed-step hooks: the engine calls
    // only those that do something.
    bool fixedUpdate = true;
    bool update = true;
    bool lateUpdate = true;
    // Which lookup types its components are (see Component::As).
    mutable CastCache casts;

    bool IsA(std::string_view typeName) const;
    // Looks the method up here and in the base types. The methods are listed next to the
    // fields, so the first lookup collects them from an instance.
    const ConfiguredMethod* FindMethod(Component& instance, std::string_view method) const;
    // Visits the fields of the base types first, then this type's.
    void VisitFields(FieldVisitor& visitor, Component& component) const;

private:
    mutable bool _methodsCollected = false;
    mutable std::map<std::string, ConfiguredMethod, std::less<>> _methods;  // own methods only
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T, class Base>
    bool Register(const char* name);

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    std::unique_ptr<Component> Create(std::string_view name) const;

private:
    ComponentType& Add(std::string name, std::type_index type, std::type_index base);
    void Link();
    std::unordered_map<std::string, std::unique_ptr<ComponentType>> _byName;
    std::unordered_map<std::type_index, ComponentType*> _byType;
    std::unordered_map<ComponentType*, std::type_index> _baseOf;
};

namespace detail {
template <class T>
concept HasOwnFields = requires(FieldVisitor& v, T& t) {
    static_cast<void (*)(FieldVisitor&, T&)>(&T::Fields);
};
}  // namespace detail

// True when T leaves the hook as Component's empty one. A hook T (or a base) overrides, or one
// that cannot be named from here, counts as overridden, so it is called.
#define ENGINE_HOOK_IS_DEFAULT(T, hook) \
    (requires { requires std::is_same_v<decltype(&T::hook), void (Component::*)()>; })

template <class T, class Base>
bool ComponentRegistry::Register(const char* name) {
    static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<Component, Base>);
    ComponentType& type = Add(name, std::type_index(typeid(T)), std::type_index(typeid(Base)));
    type.fixedUpdate = !ENGINE_HOOK_IS_DEFAULT(T, FixedUpdate);
    type.update = !ENGINE_HOOK_IS_DEFAULT(T, Update);
    type.lateUpdate = !ENGINE_HOOK_IS_DEFAULT(T, LateUpdate);
    if constexpr (!std::is_abstract_v<T>)
        type.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    if constexpr (detail::HasOwnFields<T>)
        type.fields = [](FieldVisitor& v, Component& c) { T::Fields(v, static_cast<T&>(c)); };
    return true;
}

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#define REGISTER_COMPONENT(Type, Base)                                                  \
    [[maybe_unused]] static const bool ENGINE_CONCAT(registered_component_, __LINE__) = \
        ::engine::ComponentRegistry::Instance().Register<Type, Base>(#Type)
