/*
 * Gives the header's templates their field lookup, path building and checked conversions. A read
 * finds the field, builds its path for messages and picks a Convert overload by the type of `out`.
 * Conversion errors are caught here and leave through Fail, which adds the file and the field.
 * Nested records get a child reader that carries the longer path.
 */
#include "game/config/ConfigReader.h"

#include <algorithm>

#include "engine/core/JsonRead.h"
#include "engine/resources/ResourceStore.h"
#include "game/common/ScalableCurrencyFieldTraits.h"

namespace game {

// Keeps a pointer to `node`, not a copy, so the JSON must outlive this reader and its children.
ConfigReader::ConfigReader(const nlohmann::json& node, std::string file, std::string field)
    : _node(&node), _file(std::move(file)), _field(std::move(field)) {
    if (!node.is_object()) Fail(_field.empty() ? std::string("(top level)") : _field, "expected an object");
}

void ConfigReader::CheckKnownFields(std::initializer_list<std::string_view> known) const {
    for (auto it = _node->begin(); it != _node->end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) Fail(PathOf(it.key()), "no such field");
}

bool ConfigReader::Has(std::string_view name) const { return Find(name) != nullptr; }

void ConfigReader::Fail(const std::string& field, std::string_view problem) const {
    throw engine::ResourceError(_file + ": field '" + field + "': " + std::string(problem));
}

std::string ConfigReader::PathOf(std::string_view name) const {
    return _field.empty() ? std::string(name) : _field + "." + std::string(name);
}

const nlohmann::json* ConfigReader::Find(std::string_view name) const {
    // A field that is present but null is still found, so it goes to conversion instead of keeping
    // the default.
    const auto it = _node->find(name);
    return it == _node->end() ? nullptr : &*it;
}

std::string ConfigReader::ElementPath(std::string_view name, std::size_t index) const {
    // For example, field "a", name "b" and index 2 give "a.b[2]".
    return PathOf(name) + "[" + std::to_string(index) + "]";
}

ConfigReader ConfigReader::ChildReader(const nlohmann::json& node, const std::string& field) const {
    return ConfigReader(node, _file, field);
}

// Defined here because only the Convert overloads below use it. The catch needs no return since
// Fail never returns.
template <class T>
T ConfigReader::Checked(const nlohmann::json& value, const std::string& field) const {
    try {
        return engine::JsonAs<T>(value);
    } catch (const engine::JsonValueError& error) {
        Fail(field, error.what());
    }
}

void ConfigReader::Convert(const nlohmann::json& value, const std::string& field, int& out) const {
    out = Checked<int>(value, field);
}

void ConfigReader::Convert(const nlohmann::json& value, const std::string& field, float& out) const {
    out = Checked<float>(value, field);
}

void ConfigReader::Convert(const nlohmann::json& value, const std::string& field, bool& out) const {
    out = Checked<bool>(value, field);
}

void ConfigReader::Convert(const nlohmann::json& value, const std::string& field, std::string& out) const {
    out = Checked<std::string>(value, field);
}

void ConfigReader::Convert(const nlohmann::json& value, const std::string& field, ScalableCurrency& out) const {
    std::string problem;
    // `out` changes only when the whole amount was accepted.
    if (auto amount = engine::FieldTraits<ScalableCurrency>::FromJson(value, problem)) out = *amount;
    else Fail(field, problem);
}

int ConfigReader::EnumIndex(const nlohmann::json& value, const std::string& field,
                            std::span<const std::string_view> names) const {
    try {
        // ConvertEnum casts this index straight to the enumeration, so a name table must follow
        // the values from 0 without gaps.
        return static_cast<int>(engine::JsonEnumIndex(value, names));
    } catch (const engine::JsonValueError& error) {
        Fail(field, error.what());
    }
}

// This and the next two overloads differ only in the name table that ConvertEnum takes from the
// type.
void ConfigReader::Convert(const nlohmann::json& value, const std::string& field, EResourceType& out) const {
    out = ConvertEnum<EResourceType>(value, field);
}

void ConfigReader::Convert(const nlohmann::json& value, const std::string& field, ECurrencyType& out) const {
    out = ConvertEnum<ECurrencyType>(value, field);
}

void ConfigReader::Convert(const nlohmann::json& value, const std::string& field, EFunctionType& out) const {
    out = ConvertEnum<EFunctionType>(value, field);
}

}  // namespace game
