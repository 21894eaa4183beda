#pragma once
// How an amount is authored in scene data and configuration assets: by its two fields, taken as
// they are (not normalised), the way settings use their amounts.
//   { "_numeric": 1.5, "_alphabetic": "a" }     "_alphabetic" may be left out for no suffix.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/FieldVisitor.h"
#include "game/common/ScalableCurrency.h"

template <>
struct engine::FieldTraits<game::ScalableCurrency> {
    static constexpr bool kCustom = true;
    static void Read(FieldVisitor& v, std::string_view name, const nlohmann::json& j, game::ScalableCurrency& value);
    static void Write(FieldVisitor& v, const game::ScalableCurrency& value, nlohmann::json& out);

    // The amount the JSON describes, or nothing with the reason in `problem`; shared by the
    // configuration readers.
    static std::optional<game::ScalableCurrency> FromJson(const nlohmann::json& j, std::string& problem);
    static nlohmann::json ToJson(const game::ScalableCurrency& value);
};
