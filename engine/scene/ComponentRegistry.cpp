/*
 * Holds one ComponentType per registered name and uses it to create components, test their type,
 * visit their fields and find the methods scene data may call. Add stores an entry and then has
 * Link refresh the base pointers, and the ComponentType methods walk that chain. Create stamps the
 * new component with its type, which configured calls read back through type().
 */
#include "engine/scene/ComponentRegistry.h"

#include "engine/scene/FieldVisitor.h"

namespace engine {

bool ComponentType::IsA(std::string_view typeName) const {
    for (const ComponentType* t = this; t; t = t->base)
        if (t->name == typeName) return true;
    return false;
}

const ConfiguredMethod* ComponentType::FindMethod(Component& instance, std::string_view method) const {
    for (const ComponentType* t = this; t; t = t->base) {
        // Each level collects its own methods once, and the walk starts at the derived type, so a
        // method listed there hides a base method of the same name.
        if (!t->_methodsCollected) {
            t->_methodsCollected = true;
            if (t->fields) {
                FieldVisitor collector(t->_methods);
                t->fields(collector, instance);
            }
        }
        if (auto it = t->_methods.find(method); it != t->_methods.end()) return &it->second;
    }
    return nullptr;
}

void ComponentType::VisitFields(FieldVisitor& visitor, Component& component) const {
    if (base) base->VisitFields(visitor, component);
    if (fields) fields(visitor, component);
}

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

ComponentType& ComponentRegistry::Add(std::string name, std::type_index type, std::type_index base) {
    auto entry = std::make_unique<ComponentType>();
    entry->name = name;
    ComponentType& ref = *entry;
    _byName[name] = std::move(entry);
    _byType.insert_or_assign(type, &ref);
    _baseOf.insert_or_assign(&ref, base);
    Link();
    return ref;
}

// Registration order across translation units is unknown, so base links are refreshed as
// types arrive.
void ComponentRegistry::Link() {
    for (auto& [type, base] : _baseOf) {
        auto it = _byType.find(base);
        // A base that has no entry yet gives null, which ends the chain walks there until a later
        // Add fills the link in.
        type->base = it == _byType.end() ? nullptr : it->second;
    }
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    return it == _byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
    const ComponentType* type = Find(name);
    if (!type || !type->create) return nullptr;
    auto c = type->create();
    c->_type = type;
    c->_casts = &type->casts;
    return c;
}

}  // namespace engine
