#pragma once
// Checked conversions from JSON values, shared by every reader of data files (scenes, skeletons,
// configuration), so one value means the same in all of them:
//   whole numbers  a JSON integer within the target type's range; 2.0 and 2.7 are refused, a
//                  whole number is written without a point
//   numbers        any JSON number, finite and within the target type's range
//   true/false, texts  only JSON booleans and strings; null is never taken for a value
//   enumerations   by name, or by the value's number (its index among the names)
// A failed conversion throws JsonValueError saying what was expected and what was found
// ("expected a whole number, got 2.7"); the reader adds the file and the field.
#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class JsonValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value as it appears in a file, shortened for messages.
std::string JsonValueText(const nlohmann::json& value);

namespace json_read {
std::int64_t Signed(const nlohmann::json& value, std::int64_t min, std::int64_t max);
std::uint64_t Unsigned(const nlohmann::json& value, std::uint64_t max);
double Number(const nlohmann::json& value, double max);
}  // namespace json_read

bool JsonBool(const nlohmann::json& value);
std::string JsonText(const nlohmann::json& value);

// The index of the name, or the number, among `names`.
std::size_t JsonEnumIndex(const nlohmann::json& value, std::span<const std::string_view> names);

// `value` as a T: a whole number type, a floating-point type, bool or std::string.
template <class T>
T JsonAs(const nlohmann::json& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return JsonBool(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return JsonText(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return static_cast<T>(json_read::Signed(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(json_read::Unsigned(value, std::numeric_limits<T>::max()));
    } else if constexpr (std::is_floating_point_v<T>) {
        // A long double is read as a double: that is all a JSON number holds.
        constexpr double max = sizeof(T) < sizeof(double) ? static_cast<double>(std::numeric_limits<T>::max())
                                                          : std::numeric_limits<double>::max();
        return static_cast<T>(json_read::Number(value, max));
    } else {
        static_assert(std::is_same_v<T, bool>, "JsonAs reads whole numbers, numbers, bool and std::string");
    }
}

}  // namespace engine
