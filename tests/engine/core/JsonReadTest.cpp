/*
 * Feeds JSON values to the typed readers and compares the outcome, either the value read or the
 * refusal's text, with an exact string. Two helpers turn both results into one string, so a single
 * table can mix conversions that succeed with ones that throw. Rows hold closures because the
 * target type is a template argument and differs from row to row. Two further tests cover how a
 * long or malformed value is printed inside a message, and what the parser itself refuses before a
 * reader is involved.
 */
#include "engine/core/JsonRead.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engine::JsonAs;
using engine::JsonValueError;
using nlohmann::json;

// "= <value read>" or the message of the refusal.
template <class T>
std::string Outcome(const json& value) {
    // JsonValueError is the one exception turned into text here; another type, such as the
    // library's own type error, would escape and fail the test instead of passing as a refusal.
    try {
        // Wrapping the result in json again before dumping makes its type visible: a float read
        // from 2 prints as 2.0, an int as 2, and a text comes back in quotes.
        return "= " + json(JsonAs<T>(value)).dump();
    } catch (const JsonValueError& e) {
        return e.what();
    }
}

// Works like the helper above, but for names: the result is a position in the array, so "sliced"
// gives "= 1". With three names the numbers 0 to 2 are accepted as they are, and 3 or -1 is
// refused.
std::string EnumOutcome(const json& value) {
    // The order matters twice: it fixes the index that a name maps to, and it is the order in
    // which the refusal messages list the choices.
    static constexpr std::array<std::string_view, 3> kNames{"simple", "sliced", "filled"};
    try {
        return "= " + std::to_string(engine::JsonEnumIndex(value, kNames));
    } catch (const JsonValueError& e) {
        return e.what();
    }
}

// The kind of the JSON number is judged before its size. 1e10 is parsed as a floating-point value,
// so it is refused as not whole although it has no fraction, while 10000000000 is parsed as an
// integer and gets the message with the range. The same rule refuses 2.0 for an int.
TEST(JsonReadTest, ConvertsOnlyWhatTheTargetTypeCanHold) {
    // Infinity and NaN are made in code and passed as doubles, since JSON text has no way to write
    // them.
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<std::string()> read;
        std::string expected;
    };
    // Values too large for an int literal go through json::parse, which also picks the stored kind
    // as it would for a file: 18446744073709551615 becomes an unsigned 64-bit integer, so it fits
    // uint64 and is refused by int64 without wrapping to -1.
    const std::vector<Case> cases = {
        {"2 into int", [] { return Outcome<int>(2); }, "= 2"},
        {"-7 into int", [] { return Outcome<int>(-7); }, "= -7"},
        {"2.7 into int", [] { return Outcome<int>(2.7); }, "expected a whole number, got 2.7"},
        {"2.0 into int", [] { return Outcome<int>(2.0); }, "expected a whole number, got 2.0"},
        {"1e10 into int", [] { return Outcome<int>(json::parse("1e10")); },
         "expected a whole number, got 10000000000.0"},
        {"10000000000 into int", [] { return Outcome<int>(json::parse("10000000000")); },
         "expected a whole number from -2147483648 to 2147483647, got 10000000000"},
        {"-2147483649 into int", [] { return Outcome<int>(json::parse("-2147483649")); },
         "expected a whole number from -2147483648 to 2147483647, got -2147483649"},
        {"\"3\" into int", [] { return Outcome<int>("3"); }, "expected a whole number, got \"3\""},
        {"true into int", [] { return Outcome<int>(true); }, "expected a whole number, got true"},
        {"null into int", [] { return Outcome<int>(nullptr); }, "expected a whole number, got null"},
        {"-1 into unsigned", [] { return Outcome<unsigned>(-1); },
         "expected a whole number from 0 to 4294967295, got -1"},
        {"4294967295 into unsigned", [] { return Outcome<unsigned>(4294967295u); }, "= 4294967295"},
        {"4294967296 into unsigned", [] { return Outcome<unsigned>(json::parse("4294967296")); },
         "expected a whole number from 0 to 4294967295, got 4294967296"},
        {"the largest uint64 into int64", [] { return Outcome<std::int64_t>(json::parse("18446744073709551615")); },
         "expected a whole number from -9223372036854775808 to 9223372036854775807, got 18446744073709551615"},
        {"the largest uint64 into uint64", [] { return Outcome<std::uint64_t>(json::parse("18446744073709551615")); },
         "= 18446744073709551615"},
        {"300 into uint8", [] { return Outcome<std::uint8_t>(300); }, "expected a whole number from 0 to 255, got 300"},
        {"2 into float", [] { return Outcome<float>(2); }, "= 2.0"},
        {"0.5 into float", [] { return Outcome<float>(0.5); }, "= 0.5"},
        {"1e39 into float", [] { return Outcome<float>(1e39); },
         "expected a number from -3.40282e+38 to 3.40282e+38, got 1e+39"},
        {"-1e39 into float", [] { return Outcome<float>(-1e39); },
         "expected a number from -3.40282e+38 to 3.40282e+38, got -1e+39"},
        {"1e39 into double", [] { return Outcome<double>(1e39); }, "= 1e+39"},
        {"infinity into float", [inf] { return Outcome<float>(inf); }, "expected a finite number, got inf"},
        {"infinity into double", [inf] { return Outcome<double>(-inf); }, "expected a finite number, got -inf"},
        {"NaN into float", [] { return Outcome<float>(std::nan("")); }, "expected a finite number, got nan"},
        {"\"1.5\" into float", [] { return Outcome<float>("1.5"); }, "expected a number, got \"1.5\""},
        {"null into float", [] { return Outcome<float>(nullptr); }, "expected a number, got null"},
        {"true into bool", [] { return Outcome<bool>(true); }, "= true"},
        {"1 into bool", [] { return Outcome<bool>(1); }, "expected true or false, got 1"},
        {"\"true\" into bool", [] { return Outcome<bool>("true"); }, "expected true or false, got \"true\""},
        {"a text", [] { return Outcome<std::string>("chef"); }, "= \"chef\""},
        {"3 into a text", [] { return Outcome<std::string>(3); }, "expected a text, got 3"},
        {"null into a text", [] { return Outcome<std::string>(nullptr); }, "expected a text, got null"},
        {"a list into a text",
         [] {
             // The list is dumped without spaces, which is why the expected message ends in [1,2].
             return Outcome<std::string>(json::array({1, 2}));
         },
         "expected a text, got [1,2]"},
        {"a name into an enumeration", [] { return EnumOutcome("sliced"); }, "= 1"},
        {"a number into an enumeration", [] { return EnumOutcome(2); }, "= 2"},
        {"an unknown name", [] { return EnumOutcome("tiled"); },
         "unknown name \"tiled\" (expected one of \"simple\", \"sliced\", \"filled\")"},
        {"a number past the names", [] { return EnumOutcome(3); },
         "number 3 is out of range (expected one of \"simple\", \"sliced\", \"filled\")"},
        {"a negative number", [] { return EnumOutcome(-1); },
         "number -1 is out of range (expected one of \"simple\", \"sliced\", \"filled\")"},
        {"a fraction into an enumeration", [] { return EnumOutcome(1.5); },
         "expected a name (one of \"simple\", \"sliced\", \"filled\") or its number, got 1.5"},
        {"true into an enumeration", [] { return EnumOutcome(true); },
         "expected a name (one of \"simple\", \"sliced\", \"filled\") or its number, got true"},
    };
    // The conversion runs here, inside the comparison, and the row's label is printed with a
    // mismatch. EXPECT lets the remaining rows run after one fails.
    for (const Case& c : cases) EXPECT_EQ(c.read(), c.expected) << c.what;
}

TEST(JsonReadTest, MessagesShowLongAndBrokenValuesShortAndSafely) {
    // The limit of 60 includes the closing dots, so at most 57 characters of the 500 remain in a
    // message.
    const std::string shown = engine::JsonValueText(std::string(500, 'x'));
    EXPECT_EQ(shown.size(), 60u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    // A text with a broken UTF-8 sequence is shown, not thrown about while making the message.
    EXPECT_EQ(Outcome<int>(std::string("a\xff")), "expected a whole number, got \"a\xEF\xBF\xBD\"");
}

// 1e400 is beyond the largest double, about 1.8e308, and the library throws out_of_range while
// parsing instead of storing infinity. The size() call merely uses the parsed value, and the cast
// discards the result.
TEST(JsonReadTest, NumbersBeyondADoubleDoNotParse) {
    // The parser refuses them itself, so no reader ever sees an infinite number from a file.
    EXPECT_THROW(static_cast<void>(json::parse("[1e400]").size()), json::out_of_range);
}

}  // namespace
