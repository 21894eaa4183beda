#pragma once
// Reads the fields of a configuration record from JSON, with messages that name the file and the
// field and the value: "Levels/Level 0: field '_factoriesSettings[2].incomeFunc.factor': expected a
// number, got "2"". Every problem throws engine::ResourceError. Values follow the engine's checked
// conversions (a whole number has no point), as scene files do. Enumerations are written by name
// ("coffee", "coins", "MULF") or by their number; amounts as { "_numeric": 1.5, "_alphabetic": "a" }.
#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <initializer_list>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/EnumNames.h"
#include "game/config/EFunctionType.h"
#include "game/common/EResourceType.h"
#include "game/common/ECurrencyType.h"
#include "game/common/ScalableCurrency.h"

namespace game {

class ConfigReader {
public:
    // `node` must be a JSON object; `file` is the resource path, `field` where the node sits in
    // the file ("" for the top level).
    ConfigReader(const nlohmann::json& node, std::string file, std::string field = "");

    // Fails on fields that the record does not have (a typo would otherwise go unnoticed).
    void CheckKnownFields(std::initializer_list<std::string_view> known) const;

    bool Has(std::string_view name) const;

    // Leaves `out` (the default) alone when the field is absent; fails when it has the wrong form.
    template <class T>
    void Read(std::string_view name, T& out) const {
        if (const nlohmann::json* value = Find(name)) Convert(*value, PathOf(name), out);
    }
    template <class T>
    void Read(std::string_view name, std::vector<T>& out) const {
        const nlohmann::json* value = Find(name);
        if (!value) return;
        if (!value->is_array()) Fail(PathOf(name), "expected a list");
        std::vector<T> items(value->size());
        for (std::size_t i = 0; i < value->size(); ++i) Convert((*value)[i], ElementPath(name, i), items[i]);
        out = std::move(items);
    }
    // As Read, but fails when the field is absent.
    template <class T>
    void Require(std::string_view name, T& out) const {
        if (!Has(name)) Fail(PathOf(name), "missing");
        Read(name, out);
    }

    // An enumeration with engine::EnumNames, by name or number. Fails when the field is absent.
    template <engine::HasEnumNames E>
    void RequireEnum(std::string_view name, E& out) const {
        const nlohmann::json* value = Find(name);
        if (!value) Fail(PathOf(name), "missing");
        out = ConvertEnum<E>(*value, PathOf(name));
    }
    // An enumeration without a name table, given all its values in value order; each value's
    // name is its ToString.
    template <class E, std::size_t N>
    void RequireEnum(std::string_view name, E& out, const std::array<E, N>& all) const {
        const nlohmann::json* value = Find(name);
        if (!value) Fail(PathOf(name), "missing");
        std::vector<std::string_view> names;
        for (E e : all) names.push_back(ToString(e));
        out = all[static_cast<std::size_t>(EnumIndex(*value, PathOf(name), names))];
    }

    // A nested record, read by `read` from a reader over it.
    template <class R>
    void ReadRecord(std::string_view name, R& out,
                    std::type_identity_t<std::function<R(const ConfigReader&)>> read) const {
        if (const nlohmann::json* value = Find(name)) out = read(ChildReader(*value, PathOf(name)));
    }
    template <class R>
    void RequireRecord(std::string_view name, R& out,
                       std::type_identity_t<std::function<R(const ConfigReader&)>> read) const {
        if (!Has(name)) Fail(PathOf(name), "missing");
        ReadRecord(name, out, read);
    }
    // A list of nested records.
    template <class R>
    void ReadRecords(std::string_view name, std::vector<R>& out,
                     std::type_identity_t<std::function<R(const ConfigReader&)>> read) const {
        const nlohmann::json* value = Find(name);
        if (!value) return;
        if (!value->is_array()) Fail(PathOf(name), "expected a list");
        std::vector<R> items;
        items.reserve(value->size());
        for (std::size_t i = 0; i < value->size(); ++i)
            items.push_back(read(ChildReader((*value)[i], ElementPath(name, i))));
        out = std::move(items);
    }

    // The top-level "items" list of a table file, each record read by `read`; the file has no
    // other field and no `id` is listed twice, so every item can be found by its id.
    template <class R>
    static std::vector<R> ReadUniqueItems(const nlohmann::json& json, const std::string& file,
                                          std::type_identity_t<std::function<R(const ConfigReader&)>> read) {
        const ConfigReader top(json, file);
        top.CheckKnownFields({"items"});
        const auto items = json.find("items");
        if (items == json.end()) top.Fail("items", "missing");
        if (!items->is_array()) top.Fail("items", "expected a list");
        std::vector<R> out;
        std::set<std::string, std::less<>> ids;
        for (std::size_t i = 0; i < items->size(); ++i) {
            const std::string where = "items[" + std::to_string(i) + "]";
            const nlohmann::json& record = (*items)[i];
            if (!record.is_object()) top.Fail(where, "expected an object");
            const ConfigReader reader(record, file, where);
            R item = read(reader);
            if (!ids.insert(item.id).second)
                reader.Fail(reader.PathOf("id"), "the id \"" + item.id + "\" is listed twice");
            out.push_back(std::move(item));
        }
        return out;
    }

    // Throws engine::ResourceError "<file>: field '<field>': <problem>".
    [[noreturn]] void Fail(const std::string& field, std::string_view problem) const;
    // The path of a field of this record, for messages of checks made by the record itself.
    std::string PathOf(std::string_view name) const;

private:
    const nlohmann::json* Find(std::string_view name) const;
    std::string ElementPath(std::string_view name, std::size_t index) const;
    ConfigReader ChildReader(const nlohmann::json& node, const std::string& field) const;

    // The shared checked conversions (engine/core/JsonRead.h), failing with the field.
    template <class T>
    T Checked(const nlohmann::json& value, const std::string& field) const;
    void Convert(const nlohmann::json& value, const std::string& field, int& out) const;
    void Convert(const nlohmann::json& value, const std::string& field, float& out) const;
    void Convert(const nlohmann::json& value, const std::string& field, bool& out) const;
    void Convert(const nlohmann::json& value, const std::string& field, std::string& out) const;
    void Convert(const nlohmann::json& value, const std::string& field, ScalableCurrency& out) const;
    void Convert(const nlohmann::json& value, const std::string& field, EResourceType& out) const;
    void Convert(const nlohmann::json& value, const std::string& field, ECurrencyType& out) const;
    void Convert(const nlohmann::json& value, const std::string& field, EFunctionType& out) const;
    template <engine::HasEnumNames E>
    E ConvertEnum(const nlohmann::json& value, const std::string& field) const {
        return static_cast<E>(EnumIndex(value, field, engine::EnumNames<E>::kNames));
    }
    // The index of the name or number among `names`.
    int EnumIndex(const nlohmann::json& value, const std::string& field, std::span<const std::string_view> names) const;

    const nlohmann::json* _node;
    std::string _file;
    std::string _field;
};

}  // namespace game
