/*
 * Checks how raw values in a key-value store are validated when read back: numbers, currency
 * amounts and texts that break a rule are replaced by a default or by no value, and a warning
 * quotes the key and the refused value. The tests write to an in-memory store, start a log
 * capture, read through SavedValues, and then compare both the result and the captured log.
 * Missing values, and values stored under another type, count as absent rather than out of range.
 */
#include "game/common/SavedValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Log.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "tests/game/common/LogLines.h"

namespace {

using game::SavedValues;
using game::ScalableCurrency;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using game_test::ExpectShortLines;

TEST(SavedValuesTest, ReadableCutsLongTextsAtACharacterAndHidesControlCharacters) {
    EXPECT_EQ(SavedValues::Readable("Level 3"), "Level 3");
    EXPECT_EQ(SavedValues::Readable("a\nb\tc\x7f"), "a?b?c?");
    // The limit is inclusive: a text of exactly kMaxLoggedLength bytes stays whole, and one more
    // byte brings the cut and the "..." mark.
    const std::string exact(SavedValues::kMaxLoggedLength, 'x');
    EXPECT_EQ(SavedValues::Readable(exact), exact);
    EXPECT_EQ(SavedValues::Readable(exact + "y"), exact + "...");
    // "я" is two bytes; the cut falls between them and moves before the letter.
    const std::string russian = std::string(SavedValues::kMaxLoggedLength - 1, 'x') + "яя";
    EXPECT_EQ(SavedValues::Readable(russian), std::string(SavedValues::kMaxLoggedLength - 1, 'x') + "...");
    // Even a megabyte of input gives at most the limit plus the three dots.
    EXPECT_EQ(SavedValues::Readable(std::string(1 << 20, 'z')).size(), SavedValues::kMaxLoggedLength + 3);
}

TEST(SavedValuesTest, NumbersOutsideTheirRangeGiveTheDefaultWithAWarningNamingKeyAndValue) {
    engine::MemoryKeyValueStore store;
    struct IntCase {
        engine::KeyValueStore::Value saved;
        int expected;
        const char* warning;  // nullptr: none
    };
    // The reads below allow 1 to 10 with a default of 5, so an expected 5 means the saved number
    // was refused. The rows 1 and 10 show that both bounds belong to the range.
    const IntCase ints[] = {
        {3, 3, nullptr},
        {1, 1, nullptr},
        {10, 10, nullptr},
        {0, 5, "Saved \"count\" = 0 is not within 1 to 10; using the default 5"},
        {11, 5, "= 11 is not"},
        {std::numeric_limits<int>::max(), 5, "= 2147483647 is not"},
        {std::numeric_limits<int>::min(), 5, "= -2147483648 is not"},
        {std::string("3"), 5, nullptr},  // another type: the store reports it
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.expected);
        // The rows store different types under the same key, so each one starts from an empty
        // store.
        store.DeleteAll();
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // if constexpr compiles just the setter that fits the type held in the variant; a
                // plain if would have to compile SetInt with a string too.
                if constexpr (std::is_same_v<T, int>) store.SetInt("count", v);
                else if constexpr (std::is_same_v<T, float>) store.SetFloat("count", v);
                else store.SetString("count", v);
            },
            c.saved);
        engine::LogCapture log;
        EXPECT_EQ(SavedValues::ReadInt(store, "count", 5, 1, 10), c.expected);
        if (c.warning) {
            EXPECT_TRUE(log.Contains(c.warning)) << log.Text();
        } else {
            // The text row may still make the store log something, so just the range wording is
            // ruled out here.
            EXPECT_FALSE(log.Contains("is not within")) << log.Text();
        }
    }
    store.DeleteAll();
    EXPECT_EQ(SavedValues::ReadInt(store, "count", 5, 1, 10), 5) << "missing";
    EXPECT_FALSE(SavedValues::TryReadInt(store, "count", 1, 10));
    store.SetInt("count", 0);
    // A range with equal bounds accepts exactly one number, and a saved 0 is a value, not an empty
    // optional.
    EXPECT_EQ(SavedValues::TryReadInt(store, "count", 0, 0), std::optional<int>(0));
    store.SetString("count", "0");
    EXPECT_FALSE(SavedValues::TryReadInt(store, "count", 0, 0)) << "text is no saved number, even in range";

    struct FloatCase {
        float saved;
        float expected;
    };
    // Zero, negative and non-finite numbers fall back to 1. So do 1e30 and 1e-30, which are finite
    // and positive: a multiplier is bounded at both ends.
    const FloatCase multipliers[] = {
        {2.25f, 2.25f}, {0.5f, 0.5f}, {1000.0f, 1000.0f}, {0.0f, 1.0f},  {-1.5f, 1.0f},
        {kNaN, 1.0f},   {kInf, 1.0f}, {-kInf, 1.0f},      {1e30f, 1.0f}, {1e-30f, 1.0f},
    };
    for (const FloatCase& c : multipliers) {
        SCOPED_TRACE(c.saved);
        store.SetFloat("speed", c.saved);
        engine::LogCapture log;
        EXPECT_EQ(SavedValues::ReadMultiplier(store, "speed", 1.0f), c.expected);
        // A warning is due exactly when the result differs from the saved number. NaN is unequal
        // to every number, so its row needs no special case.
        EXPECT_EQ(log.Contains("Saved \"speed\" = "), c.expected != c.saved) << log.Text();
    }
    store.SetFloat("share", kNaN);
    engine::LogCapture log;
    // This read has no default to name, so its warning says that the value is treated as missing.
    EXPECT_FALSE(SavedValues::TryReadFloat(store, "share", 0.0f, 1.0f));
    EXPECT_TRUE(log.Contains("Saved \"share\" = nan is not a finite number within 0 to 1; it is treated as missing"))
        << log.Text();
}

TEST(SavedValuesTest, AmountsAndTextsOutsideTheirRangeGiveTheDefaultWithAShortWarning) {
    engine::MemoryKeyValueStore store;
    const ScalableCurrency fallback(7.0f);
    struct Case {
        std::string saved;
        bool positive;
        std::string expected;
        bool warned;
    };
    // The flag decides about zero alone: "0" is kept when it is false and refused when it is true,
    // while "-5" is refused even with false. An expected "7" is the default showing through.
    const Case cases[] = {
        {"12.35a", false, "12.35a", false},
        {"0", false, "0", false},
        {"0", true, "7", true},
        {"", false, "7", false},  // empty is missing
        {"-5", false, "7", true},
        {"-0.5b", true, "7", true},
        {"nan", false, "7", true},
        {"inf", false, "7", true},
        {"1e400", false, "7", true},
        {std::string(1 << 20, '9'), false, "7", true},  // a number beyond every float: no amount
        {std::string(1 << 20, 'q'), false, "7", true},
    };
    for (const Case& c : cases) {
        // Two rows hold a megabyte of text, so the trace shows just the start.
        SCOPED_TRACE(c.saved.substr(0, 20));
        store.SetString("price", c.saved);
        engine::LogCapture log;
        EXPECT_EQ(SavedValues::ReadAmount(store, "price", fallback, c.positive).ToString(), c.expected);
        EXPECT_EQ(log.Contains("Saved \"price\" = \""), c.warned) << log.Text().substr(0, 300);
        ExpectShortLines(log.Text());
    }
    store.SetInt("price", 3);
    EXPECT_FALSE(SavedValues::TryReadAmount(store, "price")) << "a number where text belongs is missing";

    // The caller supplies the rule for a text and the words "a level" that describe it; both end
    // up in the warning checked below.
    const auto isLevel = [](std::string_view text) { return text.starts_with("Level "); };
    store.SetString("scene", "Level 2");
    EXPECT_EQ(SavedValues::ReadText(store, "scene", "Level 0", isLevel, "a level"), "Level 2");
    store.SetString("scene", "Sandbox\n" + std::string(1 << 20, 's'));
    engine::LogCapture log;
    EXPECT_EQ(SavedValues::ReadText(store, "scene", "Level 0", isLevel, "a level"), "Level 0");
    // The newline after "Sandbox" is logged as "?", so a saved text cannot break the log line in
    // two.
    EXPECT_TRUE(log.Contains("Saved \"scene\" = \"Sandbox?sss")) << log.Text().substr(0, 300);
    EXPECT_TRUE(log.Contains("...\" is not a level; using the default \"Level 0\"")) << log.Text().substr(0, 300);
    ExpectShortLines(log.Text());
}

}  // namespace
