#pragma once
// One list of fields per component class serves scene loading, writing scenes back and
// copying objects:
//   static void Fields(FieldVisitor& v, Chef& self) {
//       v("_movingSpeed", self._movingSpeed);          // a value
//       v("_graphBuilder", self._graphBuilder);        // a reference to another component
//       v.method("Serve", &Chef::Serve);               // callable by name from scene data
//   }
// Values are read by the checked conversions of JsonRead (a whole-number field refuses 2.7);
// lists hold values, references or nested structs; pointers to objects and components are
// references; structs with their own Fields nest. Types may specialise FieldTraits for a custom form.
//
// Only the JSON declarations are included here: the work on JSON values is done in
// FieldVisitor.cpp, so the many sources that list fields do not compile the JSON library.
// Code that handles the JSON of a field itself (FieldTraits) includes FieldVisitorJson.h.
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class GameObject;
class ResourceStore;
class FieldVisitor;

using ActionArgument = std::variant<std::monostate, int, float, std::string, bool>;
using ConfiguredMethod = std::function<void(Component&, const ActionArgument&)>;

// A configured call's argument that the method cannot take ("abc" or 2.5 for a whole number);
// the call is not made.
class ArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A scene or data file that cannot be read; the message names the file, object and field.
class SerializationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where a reference points: an object, and the exact component when one is meant.
struct ReferenceTarget {
    GameObject* object = nullptr;
    Component* component = nullptr;
};

// How references are encoded and resolved: by scene-file id, or inside a copied subtree.
class ReferenceContext {
public:
    virtual ~ReferenceContext() = default;
    virtual nlohmann::json Encode(GameObject* object, Component* component) = 0;
    // Resolution runs after every object of the load exists.
    virtual void Defer(std::function<void()> resolve) = 0;
    // Throws SerializationError (with `where`) for a reference to a missing object.
    virtual ReferenceTarget Lookup(const nlohmann::json& ref, const std::string& where) = 0;
};

// Optional custom form of a field type:
//   template <> struct FieldTraits<Vec2> {
//       static constexpr bool kCustom = true;
//       static void Read(FieldVisitor& v, std::string_view name, const nlohmann::json& j, Vec2& value);
//       static void Write(FieldVisitor& v, const Vec2& value, nlohmann::json& out);
//   };
template <class T>
struct FieldTraits;

template <class T>
concept HasFieldTraits = requires {
    FieldTraits<T>::kCustom;
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
concept ReferenceType = std::is_pointer_v<T> &&(std::is_polymorphic_v<std::remove_pointer_t<T>> ||
                                                std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, GameObject>);
template <class T>
concept NestedType = requires(FieldVisitor& v, T& t) {
    T::Fields(v, t);
}
&&!std::is_base_of_v<Component, T>;

// Lists are read element by element, so each element is checked as a field of its own.
// (std::vector<bool> has no element references to read into.)
template <class T>
concept SpecialList = IsVector<T>::value && !std::is_same_v<typename IsVector<T>::Element, bool>;

// The argument as a number: numbers and true/false as they are, a text only when all of it is
// a number. Throws ArgumentError.
double ArgumentNumber(const ActionArgument& a);
std::string ArgumentText(const ActionArgument& a);

template <class T>
T ArgumentAs(const ActionArgument& a) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
        if (auto* f = std::get_if<float>(&a)) return std::to_string(*f);
        if (auto* b = std::get_if<bool>(&a)) return *b ? "true" : "false";
        return {};
    } else if constexpr (std::is_same_v<T, bool>) {
        if (auto* b = std::get_if<bool>(&a)) return *b;
        if (auto* s = std::get_if<std::string>(&a); s && (*s == "true" || *s == "false")) return *s == "true";
        return std::holds_alternative<std::monostate>(a) ? false : ArgumentNumber(a) != 0.0;
    } else {
        if (std::holds_alternative<std::monostate>(a)) return T{};
        const double number = ArgumentNumber(a);
        if constexpr (std::is_integral_v<T>) {
            // The same rule as in files: a whole number, within the parameter's range.
            if (number != std::floor(number) || number < static_cast<double>(std::numeric_limits<T>::min()) ||
                number > static_cast<double>(std::numeric_limits<T>::max()))
                throw ArgumentError("the argument " + ArgumentText(a) + " is not a whole number from " +
                                    std::to_string(std::numeric_limits<T>::min()) + " to " +
                                    std::to_string(std::numeric_limits<T>::max()));
        }
        return static_cast<T>(number);
    }
}
}  // namespace detail

class FieldVisitor {
public:
    enum class Mode { Read, Write, Methods };

    // Reads fields from, or writes them into, a JSON object.
    FieldVisitor(Mode mode, nlohmann::json& node, ReferenceContext* refs, ResourceStore* resources, std::string where);
    // Collects the methods registered next to the fields.
    explicit FieldVisitor(std::map<std::string, ConfiguredMethod, std::less<>>& methods);

    Mode mode() const { return _mode; }
    bool reading() const { return _mode == Mode::Read; }
    bool writing() const { return _mode == Mode::Write; }
    ResourceStore* resources() const { return _resources; }
    const std::string& where() const { return _where; }
    [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;
    // `j` converted by the shared checked conversions (JsonAs); fails naming the field.
    // Defined in FieldVisitorJson.h.
    template <class T>
    T As(std::string_view field, const nlohmann::json& j) const;
    // The index of `j` among `names` (by name or number, as JsonEnumIndex); fails naming the field.
    std::size_t EnumIndex(std::string_view field, const nlohmann::json& j,
                          std::span<const std::string_view> names) const;
    // The enumeration value `index` by its name, or as its number when it has none.
    static void WriteEnum(nlohmann::json& out, std::size_t index, std::span<const std::string_view> names);

    template <class T>
    void operator()(std::string_view name, T& value) {
        if (_mode == Mode::Methods) return;
        _visited.emplace_back(name);
        if constexpr (HasFieldTraits<T>) {
            if (reading()) {
                if (const nlohmann::json* j = Find(name)) FieldTraits<T>::Read(*this, name, *j, value);
            } else {
                FieldTraits<T>::Write(*this, value, Slot(name));
            }
        } else if constexpr (detail::ReferenceType<T>) {
            Reference(name, value);
        } else if constexpr (detail::NestedType<T>) {
            Nested(name, value);
        } else if constexpr (detail::SpecialList<T>) {
            List(name, value);
        } else {
            Value(name, value);
        }
    }

    template <class C, class R, class... P>
    void method(std::string_view name, R (C::*m)(P...)) {
        static_assert(sizeof...(P) <= 1, "configured methods take at most one argument");
        if (_mode != Mode::Methods) return;
        (*_methods)[std::string(name)] = [m](Component& c, [[maybe_unused]] const ActionArgument& a) {
            auto& self = dynamic_cast<C&>(c);
            (self.*m)(detail::ArgumentAs<std::decay_t<P>>(a)...);
        };
    }

    // A copy is read back from what the visitor wrote from live objects, not from a file: a
    // number that is infinite there (a wait that never ends) stays infinite in the copy.
    void KeepNonFiniteNumbers() { _keepNonFinite = true; }

    // Fails on fields in the data that the class does not list (typos, renamed fields).
    void CheckNoUnknownFields() const;
    // A visitor over a nested JSON object, for FieldTraits and nested structs.
    FieldVisitor Child(nlohmann::json& node, std::string_view name) const;

private:
    const nlohmann::json* Find(std::string_view name) const;
    // The node's member `name`, made null when missing, for a field being written.
    nlohmann::json& Slot(std::string_view name);

    // Numbers, bools and texts, done in FieldVisitor.cpp for each such type. Reading leaves
    // `value` as it is when the data has no such field and returns whether it had.
    template <class T>
    bool PlainValue(std::string_view name, T& value);
    // A fixed number of plain values, e.g. std::array<float, 2>: all are read or none.
    template <class T>
    void PlainArray(std::string_view name, T* values, std::size_t count);

    template <class T>
    void Value(std::string_view name, T& value) {
        if constexpr (std::is_enum_v<T>) {
            // Without names an enumeration is written as its number.
            auto number = static_cast<std::underlying_type_t<T>>(value);
            if (PlainValue(name, number) && reading()) value = static_cast<T>(number);
        } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
            PlainValue(name, value);
        } else if constexpr (detail::IsArray<T>::value) {
            PlainArray(name, value.data(), value.size());
        } else {
            static_assert(std::is_enum_v<T>,
                          "a field is a number, bool, text, enumeration, list, reference, "
                          "nested struct or a type with FieldTraits");
        }
    }

    enum class ReferenceRead { Absent, Null, Deferred };
    // Called with the target, the component type the data asks for ("" for any) and the
    // field's location for messages.
    using Resolver = std::function<void(const ReferenceTarget&, const std::string&, const std::string&)>;
    void WriteReference(std::string_view name, GameObject* object, Component* component);
    ReferenceRead ReadReference(std::string_view name, Resolver resolve);

    template <class T>
    void Reference(std::string_view name, T& ptr) {
        using Target = std::remove_cv_t<std::remove_pointer_t<T>>;
        if (writing()) {
            if constexpr (std::is_same_v<Target, GameObject>) WriteReference(name, ptr, nullptr);
            else
                WriteReference(name, ptr ? OwnerOf(dynamic_cast<Component*>(ptr)) : nullptr,
                               dynamic_cast<Component*>(ptr));
            return;
        }
        const ReferenceRead read = ReadReference(
            name, [&ptr](const ReferenceTarget& target, const std::string& requestedType, const std::string& where) {
                if constexpr (std::is_same_v<Target, GameObject>) {
                    ptr = target.object;
                } else {
                    Target* found = target.component ? dynamic_cast<Target*>(target.component) : nullptr;
                    if (!target.component)
                        for (Component* c : ComponentsOf(target.object))
                            if (auto* t = dynamic_cast<Target*>(c);
                                t && (requestedType.empty() || MatchesType(c, requestedType))) {
                                found = t;
                                break;
                            }
                    if (!found)
                        throw SerializationError(where + ": the referenced object has no matching component" +
                                                 (requestedType.empty() ? std::string() : " " + requestedType));
                    ptr = found;
                }
            });
        if (read == ReferenceRead::Null) ptr = nullptr;
    }

    // A nested object visited by `visit(sub, context)`; reading checks it has no unknown fields.
    using NestedVisit = void (*)(FieldVisitor& sub, void* context);
    void VisitNested(std::string_view name, NestedVisit visit, void* context);

    template <class T>
    void Nested(std::string_view name, T& value) {
        VisitNested(
            name, [](FieldVisitor& sub, void* context) { T::Fields(sub, *static_cast<T*>(context)); }, &value);
    }

    // A list whose elements are each visited as the field "item" of a visitor of their own.
    using ListResize = void (*)(void* list, std::size_t size);
    using ListElement = void (*)(FieldVisitor& sub, void* list, std::size_t index);
    void VisitList(std::string_view name, std::size_t size, ListResize resize, ListElement element, void* list);

    template <class V>
    void List(std::string_view name, V& list) {
        VisitList(
            name, list.size(),
            // sized once: deferred references keep the element addresses
            [](void* l, std::size_t size) {
                auto& v = *static_cast<V*>(l);
                v.clear();
                v.resize(size);
            },
            [](FieldVisitor& sub, void* l, std::size_t i) { sub("item", (*static_cast<V*>(l))[i]); }, &list);
    }

    static GameObject* OwnerOf(Component* c);

public:
    // The double whose shortest text equals the float's: 0.4f is written as 0.4, not as
    // 0.4000000059604645, so written scenes stay readable and diff cleanly.
    static double ShortestDouble(float value);

private:
    static std::vector<Component*> ComponentsOf(GameObject* object);
    static bool MatchesType(Component* c, const std::string& typeName);

    Mode _mode;
    nlohmann::json* _node = nullptr;
    ReferenceContext* _refs = nullptr;
    ResourceStore* _resources = nullptr;
    std::string _where;
    std::map<std::string, ConfiguredMethod, std::less<>>* _methods = nullptr;
    std::vector<std::string> _visited;
    bool _keepNonFinite = false;
};

}  // namespace engine
