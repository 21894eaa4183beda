/*
 * Converts amounts between JSON and game::ScalableCurrency, with every check on the incoming form
 * held in FromJson. Read stores the amount or passes the problem text to the visitor. The checks
 * run from the outside in: the object, its field names, the number, the suffix, and last whatever
 * the conversions themselves reject.
 */
#include "game/common/ScalableCurrencyFieldTraits.h"

#include <stdexcept>

#include "engine/core/JsonRead.h"
#include "engine/scene/FieldVisitorJson.h"

namespace engine {

void FieldTraits<game::ScalableCurrency>::Read(FieldVisitor& v, std::string_view name, const nlohmann::json& j,
                                               game::ScalableCurrency& value) {
    std::string problem;
    // `value` is assigned only from a complete amount, so a failed read leaves it as it was.
    if (auto amount = FromJson(j, problem)) value = *amount;
    else v.Fail(name, problem);
}

void FieldTraits<game::ScalableCurrency>::Write(FieldVisitor&, const game::ScalableCurrency& value,
                                                nlohmann::json& out) {
    out = ToJson(value);
}

std::optional<game::ScalableCurrency> FieldTraits<game::ScalableCurrency>::FromJson(const nlohmann::json& j,
                                                                                    std::string& problem) {
    if (!j.is_object()) {
        problem = "expected an amount { \"_numeric\": number, \"_alphabetic\": letters }";
        return std::nullopt;
    }
    // Done before reading values: a misspelt "_alphabetic" would otherwise pass as an amount
    // without a suffix.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "_numeric" && it.key() != "_alphabetic") {
            problem = "amount has no field '" + it.key() + "'";
            return std::nullopt;
        }
    }
    const auto numeric = j.find("_numeric");
    if (numeric == j.end() || !numeric->is_number()) {
        problem = "amount field '_numeric' must be a number";
        return std::nullopt;
    }
    std::string alphabetic;
    // A null suffix counts as left out and keeps the string empty.
    if (const auto suffix = j.find("_alphabetic"); suffix != j.end() && !suffix->is_null()) {
        if (!suffix->is_string()) {
            problem = "amount field '_alphabetic' must be a text of lowercase letters";
            return std::nullopt;
        }
        alphabetic = suffix->get<std::string>();
    }
    // Both calls report bad values by throwing, which becomes a problem text here.
    try {
        return game::ScalableCurrency::FromFields(JsonAs<float>(*numeric), alphabetic);
    } catch (const JsonValueError& error) {
        problem = std::string("amount field '_numeric': ") + error.what();
        return std::nullopt;
    } catch (const std::invalid_argument& error) {
        problem = error.what();
        return std::nullopt;
    }
}

nlohmann::json FieldTraits<game::ScalableCurrency>::ToJson(const game::ScalableCurrency& value) {
    // Pairs that start with a string become a JSON object, in the form FromJson reads.
    return nlohmann::json{{"_numeric", value.numeric()}, {"_alphabetic", value.alphabetic()}};
}

}  // namespace engine
