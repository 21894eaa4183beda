#include "game/config/ConfigReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/resources/ResourceStore.h"
#include "game/economy/ScalableCurrencyFieldTraits.h"

namespace game {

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
    const auto it = _node->find(name);
    return it == _node->end() ? nullptr : &*it;
}

std::string ConfigReader::ElementPath(std::string_view name, std::size_t index) const {
    return PathOf(name) + "[" + std::to_string(index) + "]";
}

ConfigReader ConfigReader::ChildReader(const nlohmann::json& node, const std::string& field) const {
    return ConfigReader(node, _file, field);
}

void ConfigReader::Convert(const nlohmann::json& value, const std::string& field, int& out) const {
    if (!value.is_number_integer()) Fail(field, "expected a whole number");
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        Fail(field, "number out of range");
    out = static_cast<int>(number);
}

void ConfigReader::Convert(const nlohmann::json& value, const std::string& field, float& out) const {
    if (!value.is_number()) Fail(field, "expected a number");
    const float number = value.get<float>();
    if (!std::isfinite(number)) Fail(field, "number out of range");
    out = number;
}

void ConfigReader::Convert(const nlohmann::json& value, const std::string& field, bool& out) const {
    if (!value.is_boolean()) Fail(field, "expected true or false");
    out = value.get<bool>();
}

void ConfigReader::Convert(const nlohmann::json& value, const std::string& field, std::string& out) const {
    if (!value.is_string()) Fail(field, "expected a text");
    out = value.get<std::string>();
}

void ConfigReader::Convert(const nlohmann::json& value, const std::string& field, ScalableCurrency& out) const {
    std::string problem;
    if (auto amount = engine::FieldTraits<ScalableCurrency>::FromJson(value, problem)) out = *amount;
    else Fail(field, problem);
}

int ConfigReader::EnumIndex(const nlohmann::json& value, const std::string& field,
                            const std::vector<std::string_view>& names) const {
    std::string choices;
    for (std::string_view name : names) choices += (choices.empty() ? "" : ", ") + std::string(name);
    if (value.is_string()) {
        const auto name = value.get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<int>(i);
        Fail(field, "unknown name \"" + name + "\" (expected one of " + choices + ")");
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= 0 && number < static_cast<std::int64_t>(names.size())) return static_cast<int>(number);
        Fail(field, "number " + std::to_string(number) + " is out of range (expected one of " + choices + ")");
    }
    Fail(field, "expected a name (one of " + choices + ") or its number");
}

void ConfigReader::Convert(const nlohmann::json& value, const std::string& field, EResourceType& out) const {
    out = ConvertEnum(value, field, kAllResourceTypes);
}

void ConfigReader::Convert(const nlohmann::json& value, const std::string& field, ECurrencyType& out) const {
    out = ConvertEnum(value, field, kAllCurrencyTypes);
}

void ConfigReader::Convert(const nlohmann::json& value, const std::string& field, EFunctionType& out) const {
    out = static_cast<EFunctionType>(EnumIndex(value, field, {"MULF"}));
}

}  // namespace game
