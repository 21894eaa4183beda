/*
 * Turns a class's single list of fields into reading or writing a JSON node, or into collecting
 * its callable methods, depending on the visitor's mode. The templates in the header pick a path
 * by the field's type and hand the JSON work to the plain, nested, list and reference methods
 * here. Nested objects and list elements get a child visitor that shares the reference context and
 * extends the location used in messages. References are only queued while reading, so the fields
 * they fill must stay at the same address until the context has run them.
 */
#include "engine/scene/FieldVisitor.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/JsonRead.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitorJson.h"
#include "engine/scene/GameObject.h"

namespace engine {

FieldVisitor::FieldVisitor(Mode mode, nlohmann::json& node, ReferenceContext* refs, ResourceStore* resources,
                           std::string where)
    : _mode(mode), _node(&node), _refs(refs), _resources(resources), _where(std::move(where)) {}

// _node stays null in this mode, so operator() must return before it reaches Find or Slot.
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
    // The child starts with an empty _visited list, so the unknown-field check covers just its own
    // object.
    FieldVisitor child(_mode, node, _refs, _resources, _where + "." + std::string(name));
    child._keepNonFinite = _keepNonFinite;
    return child;
}

void FieldVisitor::CheckNoUnknownFields() const {
    if (!reading() || !_node->is_object()) return;
    // Names are recorded by operator() even when the data lacks them, so this must run after the
    // whole field list has been visited.
    for (auto it = _node->begin(); it != _node->end(); ++it)
        if (std::find(_visited.begin(), _visited.end(), it.key()) == _visited.end()) Fail(it.key(), "no such field");
}

nlohmann::json& FieldVisitor::Slot(std::string_view name) { return (*_node)[std::string(name)]; }

std::size_t FieldVisitor::EnumIndex(std::string_view field, const nlohmann::json& j,
                                    std::span<const std::string_view> names) const {
    try {
        return JsonEnumIndex(j, names);
    } catch (const JsonValueError& e) {
        Fail(field, e.what());
    }
}

void FieldVisitor::WriteEnum(nlohmann::json& out, std::size_t index, std::span<const std::string_view> names) {
    if (index < names.size()) out = std::string(names[index]);
    else out = static_cast<long long>(index);
}

template <class T>
bool FieldVisitor::PlainValue(std::string_view name, T& value) {
    if (writing()) {
        if constexpr (std::is_same_v<T, float>) Slot(name) = ShortestDouble(value);
        else Slot(name) = value;
        return true;
    }
    const nlohmann::json* j = Find(name);
    if (!j) return false;
    value = As<T>(name, *j);
    return true;
}

template <class T>
void FieldVisitor::PlainArray(std::string_view name, T* values, std::size_t count) {
    if (writing()) {
        nlohmann::json array = nlohmann::json::array();
        for (std::size_t i = 0; i < count; ++i) array.push_back(values[i]);
        Slot(name) = std::move(array);
        return;
    }
    const nlohmann::json* j = Find(name);
    if (!j) return;
    if (!j->is_array() || j->size() != count)
        Fail(name, "expected a list of " + std::to_string(count) + ", got " + JsonValueText(*j));
    // As may throw halfway through, so the values go to a scratch vector first and the caller's
    // array stays untouched on failure.
    std::vector<T> read(count);
    for (std::size_t i = 0; i < count; ++i) read[i] = As<T>(std::string(name) + "[" + std::to_string(i) + "]", (*j)[i]);
    for (std::size_t i = 0; i < count; ++i) values[i] = read[i];
}

// Every type a plain field may have.
#define ENGINE_PLAIN_FIELD(T)                                        \
    template bool FieldVisitor::PlainValue<T>(std::string_view, T&); \
    template void FieldVisitor::PlainArray<T>(std::string_view, T*, std::size_t);
// The template bodies exist only in this source, so a field type without a line here, such as long
// double, compiles in the header but fails to link.
ENGINE_PLAIN_FIELD(char)
ENGINE_PLAIN_FIELD(signed char)
ENGINE_PLAIN_FIELD(unsigned char)
ENGINE_PLAIN_FIELD(short)
ENGINE_PLAIN_FIELD(unsigned short)
ENGINE_PLAIN_FIELD(int)
ENGINE_PLAIN_FIELD(unsigned)
ENGINE_PLAIN_FIELD(long)
ENGINE_PLAIN_FIELD(unsigned long)
ENGINE_PLAIN_FIELD(long long)
ENGINE_PLAIN_FIELD(unsigned long long)
ENGINE_PLAIN_FIELD(float)
ENGINE_PLAIN_FIELD(double)
ENGINE_PLAIN_FIELD(std::string)
#undef ENGINE_PLAIN_FIELD
// bool has no pointer to a run of elements in std::vector<bool>, but std::array<bool, N> has.
template bool FieldVisitor::PlainValue<bool>(std::string_view, bool&);
template void FieldVisitor::PlainArray<bool>(std::string_view, bool*, std::size_t);

void FieldVisitor::WriteReference(std::string_view name, GameObject* object, Component* component) {
    if (!object && !component) Slot(name) = nullptr;
    else Slot(name) = _refs->Encode(object, component);
}

FieldVisitor::ReferenceRead FieldVisitor::ReadReference(std::string_view name, Resolver resolve) {
    const nlohmann::json* found = Find(name);
    if (!found) return ReferenceRead::Absent;
    // Null is settled before the context check, so a null reference can be read even by a visitor
    // that has no context.
    if (found->is_null()) return ReferenceRead::Null;
    const nlohmann::json& ref = *found;
    if (!_refs) Fail(name, "references cannot be read here");
    if (!ref.is_object()) Fail(name, "expected a reference { \"ref\": id }");
    std::string where = _where + ": field '" + std::string(name) + "'";
    std::string requested;
    if (auto it = ref.find("component"); it != ref.end()) {
        if (!it->is_string()) Fail(name, "\"component\" must be a type name");
        requested = it->get<std::string>();
    }
    // The lambda copies the JSON and captures the context instead of this, because the visitor and
    // its node may be temporaries, as in VisitList, and gone by the time the context runs it. The
    // resolver writes through a reference to the field itself.
    ReferenceContext* refs = _refs;
    _refs->Defer([refs, ref, where = std::move(where), requested = std::move(requested), resolve = std::move(resolve)] {
        resolve(refs->Lookup(ref, where), requested, where);
    });
    return ReferenceRead::Deferred;
}

void FieldVisitor::VisitNested(std::string_view name, NestedVisit visit, void* context) {
    if (writing()) {
        nlohmann::json obj = nlohmann::json::object();
        FieldVisitor sub = Child(obj, name);
        visit(sub, context);
        Slot(name) = std::move(obj);
        return;
    }
    const nlohmann::json* j = Find(name);
    if (!j) return;
    if (!j->is_object()) Fail(name, "expected an object");
    FieldVisitor sub = Child(const_cast<nlohmann::json&>(*j), name);
    visit(sub, context);
    sub.CheckNoUnknownFields();
}

void FieldVisitor::VisitList(std::string_view name, std::size_t size, ListResize resize, ListElement element,
                             void* list) {
    if (writing()) {
        nlohmann::json arr = nlohmann::json::array();
        for (std::size_t i = 0; i < size; ++i) {
            // Wrapping each element as the member "item" lets it go through operator() like a
            // named field, so lists can hold values, references, structs or further lists.
            nlohmann::json holder = nlohmann::json::object();
            FieldVisitor sub = Child(holder, std::string(name) + "[" + std::to_string(i) + "]");
            element(sub, list, i);
            arr.push_back(std::move(holder["item"]));
        }
        Slot(name) = std::move(arr);
        return;
    }
    const nlohmann::json* j = Find(name);
    if (!j) return;
    if (!j->is_array()) Fail(name, "expected a list");
    // Resizing also clears the list, so each element starts from its default value; for [3, 5] the
    // list becomes two defaults, then index 0 reads 3 and index 1 reads 5.
    resize(list, j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
        nlohmann::json holder = nlohmann::json::object();
        holder["item"] = (*j)[i];
        FieldVisitor sub = Child(holder, std::string(name) + "[" + std::to_string(i) + "]");
        element(sub, list, i);
    }
}

double FieldVisitor::ShortestDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    // to_chars yields the shortest digits that identify the float and adds no terminator, so one
    // byte is held back for it; 0.1f gives "0.1", which strtod reads as the double 0.1 rather than
    // 0.10000000149011612.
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
        // The whole text must be used and the result finite: "2.5" gives 2.5, while "12px" stops
        // early and "inf" is not finite, so both reach the throw below.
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

// The order is that of the object's components, and Reference takes the first match from it; a
// null object gives an empty list.
std::vector<Component*> FieldVisitor::ComponentsOf(GameObject* object) {
    std::vector<Component*> out;
    if (!object) return out;
    for (const auto& c : object->components()) out.push_back(c.get());
    return out;
}

bool FieldVisitor::MatchesType(Component* c, const std::string& typeName) {
    // IsA also accepts base types, so a request for "AbstractWorker" matches a Chef registered
    // with that base; a component without a type never matches.
    return c->type() && c->type()->IsA(typeName);
}

}  // namespace engine
