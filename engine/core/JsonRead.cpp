/*
 * Turns a parsed JSON value into a checked C++ value or throws JsonValueError. The readers test
 * the JSON type before any range, and a failure goes through Refuse or is thrown on the spot with
 * the list of names; both ways quote the value through JsonValueText.
 */
#include "engine/core/JsonRead.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// Never returns, which lets the readers end on a call to it without a return value.
[[noreturn]] void Refuse(std::string_view expected, const nlohmann::json& value) {
    throw JsonValueError("expected " + std::string(expected) + ", got " + JsonValueText(value));
}

std::string Choices(std::span<const std::string_view> names) {
    std::string out;
    for (std::string_view name : names) out.append(out.empty() ? "\"" : ", \"").append(name).append("\"");
    return out;
}

}  // namespace

std::string JsonValueText(const nlohmann::json& value) {
    constexpr std::size_t kLongest = 60;
    // dump() writes a non-finite number as null, which would make the message show the wrong
    // value.
    if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        const double v = value.get<double>();
        return std::isnan(v) ? "nan" : v < 0 ? "-inf" : "inf";
    }
    // Texts in messages come from files: a broken UTF-8 sequence is shown, not thrown.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Counted in bytes: a dump of 75 bytes keeps its first 57 and gains three dots, 60 in all.
    if (text.size() > kLongest) text = text.substr(0, kLongest - 3) + "...";
    return text;
}

namespace json_read {

std::int64_t Signed(const nlohmann::json& value, std::int64_t min, std::int64_t max) {
    // is_number_integer() is also true for unsigned values, so this test comes first: 2^63 read as
    // int64_t would turn negative and could pass the range check. min is not compared here, so
    // callers must pass min <= 0 <= max.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() <= static_cast<std::uint64_t>(max))
            return static_cast<std::int64_t>(value.get<std::uint64_t>());
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= min && number <= max) return number;
    } else {
        Refuse("a whole number", value);
    }
    Refuse("a whole number from " + std::to_string(min) + " to " + std::to_string(max), value);
}

std::uint64_t Unsigned(const nlohmann::json& value, std::uint64_t max) {
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() <= max) return value.get<std::uint64_t>();
    } else if (!value.is_number_integer()) {
        Refuse("a whole number", value);
    }
    // A negative integer, or one above the maximum.
    Refuse("a whole number from 0 to " + std::to_string(max), value);
}

double Number(const nlohmann::json& value, double max) {
    if (!value.is_number()) Refuse("a number", value);
    const double number = value.get<double>();
    if (!std::isfinite(number)) Refuse("a finite number", value);
    // For a float target, 1e39 is finite as a double but above about 3.4e38, so it stops here
    // before JsonAs narrows it.
    if (std::fabs(number) > max) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", max);
        Refuse("a number from -" + std::string(limit) + " to " + limit, value);
    }
    return number;
}

}  // namespace json_read

bool JsonBool(const nlohmann::json& value) {
    if (!value.is_boolean()) Refuse("true or false", value);
    return value.get<bool>();
}

std::string JsonText(const nlohmann::json& value) {
    if (!value.is_string()) Refuse("a text", value);
    return value.get<std::string>();
}

std::size_t JsonEnumIndex(const nlohmann::json& value, std::span<const std::string_view> names) {
    if (value.is_string()) {
        const auto& name = value.get_ref<const std::string&>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return i;
        throw JsonValueError("unknown name " + JsonValueText(value) + " (expected one of " + Choices(names) + ")");
    }
    if (value.is_number_integer()) {
        // With three names, 2 gives index 2, while 3 and -1 both throw; the sign is tested before
        // the unsigned read, where -1 would wrap to a huge number.
        if (value.is_number_unsigned() || value.get<std::int64_t>() >= 0)
            if (value.get<std::uint64_t>() < names.size()) return static_cast<std::size_t>(value.get<std::uint64_t>());
        throw JsonValueError("number " + JsonValueText(value) + " is out of range (expected one of " + Choices(names) +
                             ")");
    }
    Refuse("a name (one of " + Choices(names) + ") or its number", value);
}

}  // namespace engine
