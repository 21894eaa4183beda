#include "engine/scene/FieldVisitor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace engine {

FieldVisitor::FieldVisitor(Mode mode, nlohmann::json& node, ReferenceContext* refs, ResourceStore* resources,
                           std::string where)
    : _mode(mode), _node(&node), _refs(refs), _resources(resources), _where(std::move(where)) {}

FieldVisitor::FieldVisitor(std::map<std::string, ConfiguredMethod, std::less<>>& methods)
    : _mode(Mode::Methods), _methods(&methods) {}

void FieldVisitor::Fail(std::string_view field, std::string_view problem) const {
    throw SerializationError(_where + ": field '" + std::string(field) + "': " + std::string(problem));
}

const nlohmann::json* FieldVisitor::Find(std::string_view name) const {
    auto it = _node->find(name);
    return it == _node->end() ? nullptr : &*it;
}

FieldVisitor FieldVisitor::Child(nlohmann::json& node, std::string_view name) const {
    FieldVisitor child(_mode, node, _refs, _resources, _where + "." + std::string(name));
    child._keepNonFinite = _keepNonFinite;
    return child;
}

void FieldVisitor::CheckNoUnknownFields() const {
    if (!reading() || !_node->is_object()) return;
    for (auto it = _node->begin(); it != _node->end(); ++it)
        if (std::find(_visited.begin(), _visited.end(), it.key()) == _visited.end())
            Fail(it.key(), "no such field");
}

void FieldVisitor::Defer(std::string_view name, const nlohmann::json& ref, Resolver resolve) {
    if (!_refs) Fail(name, "references cannot be read here");
    if (!ref.is_object()) Fail(name, "expected a reference { \"ref\": id }");
    std::string where = _where + ": field '" + std::string(name) + "'";
    std::string requested;
    if (auto it = ref.find("component"); it != ref.end()) {
        if (!it->is_string()) Fail(name, "\"component\" must be a type name");
        requested = it->get<std::string>();
    }
    ReferenceContext* refs = _refs;
    _refs->Defer([refs, ref, where = std::move(where), requested = std::move(requested), resolve = std::move(resolve)] {
        resolve(refs->Lookup(ref, where), requested, where);
    });
}

double FieldVisitor::ShortestDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    if (ec != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

namespace detail {

double ArgumentNumber(const ActionArgument& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1.0 : 0.0;
    if (auto* s = std::get_if<std::string>(&a)) {
        double number = 0.0;
        const char* end = s->data() + s->size();
        auto [stop, ec] = std::from_chars(s->data(), end, number);
        if (ec == std::errc() && stop == end && std::isfinite(number)) return number;
    }
    throw ArgumentError("the argument " + ArgumentText(a) + " is not a number");
}

std::string ArgumentText(const ActionArgument& a) {
    return std::visit(
        [](const auto& x) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::monostate>) return "null";
            else return JsonValueText(nlohmann::json(x));
        },
        a);
}

}  // namespace detail

GameObject* FieldVisitor::OwnerOf(Component* c) { return c ? &c->gameObject() : nullptr; }

std::vector<Component*> FieldVisitor::ComponentsOf(GameObject* object) {
    std::vector<Component*> out;
    if (!object) return out;
    for (const auto& c : object->components()) out.push_back(c.get());
    return out;
}

bool FieldVisitor::MatchesType(Component* c, const std::string& typeName) {
    return c->type() && c->type()->IsA(typeName);
}

}  // namespace engine
