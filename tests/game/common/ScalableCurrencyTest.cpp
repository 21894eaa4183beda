/*
 * Checks a currency amount held as a float mantissa and a letter suffix, where each suffix step
 * stands for a factor of 1000. Construction, arithmetic and parsing bring positive amounts to a
 * normal form, and comparison goes by the amount rather than by the stored fields. There are two
 * text forms: one for saving, which uses a point, and one for display, whose separator can be set
 * for the whole process. Most tests are tables of named cases run through a single loop, with the
 * case name in the trace so that a failure can be found.
 */
#include "game/common/ScalableCurrency.h"

#include "engine/core/DeviceLocale.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace game {
// Readable failure output: "1.5a (numeric 1.5, order 1)".
void PrintTo(const ScalableCurrency& value, std::ostream* os) {
    *os << value.ToString() << " (numeric " << value.numeric() << ", order " << value.order() << ")";
}
}  // namespace game

namespace {

using game::ScalableCurrency;
using S = ScalableCurrency;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The display separator is process-wide; every test leaves it as the app starts with it.
class ScalableCurrencyTest : public ::testing::Test {
protected:
    // TearDown runs even when a fatal assertion ends the test body early, so a comma set by one
    // test cannot leak into the next.
    void TearDown() override { ScalableCurrency::SetDisplayDecimalSeparator('.'); }
};

// One table row: actual is computed while the table is built, and the other fields hold the
// mantissa, suffix and saved text expected of it.
struct ValueCase {
    const char* name;
    ScalableCurrency actual;
    float numeric;
    const char* alphabetic;
    const char* text;
};

TEST_F(ScalableCurrencyTest, WorkedExamplesAndEdgeCases) {
    // In normal form the mantissa is at least 1 and below 1000, except that amounts below one coin
    // have no lower suffix to step to. 999 + 2 = 1001 becomes 1.001 with suffix a; 1a - 1 is
    // 0.999a and steps down to 999. Without a suffix the text drops the fraction, so 0.5 prints
    // "0" while its mantissa stays 0.5. With a suffix it is rounded to two decimals and loses
    // trailing zeros. Rounding happens after normalising, which is why 999.996a prints "1000a" and
    // not "1b".
    const std::vector<ValueCase> cases = {
        // Worked examples.
        {"999 + 2", S(999) + S(2), 1.001f, "a", "1a"},
        {"1.5a + 250", S(1.5f, "a") + S(250), 1.75f, "a", "1.75a"},
        {"5b + 3", S(5, "b") + S(3), 5.000003f, "b", "5b"},
        {"999z + 1z", S(999, "z") + S(1, "z"), 1, "aa", "1aa"},
        {"1a - 1", S(1, "a") - S(1), 999, "", "999"},
        {"2a / 4", S(2, "a") / 4, 500, "", "500"},
        {"500 * 2", S(500) * 2, 1, "a", "1a"},
        {"2 * 500", 2 * S(500), 1, "a", "1a"},
        {"new 1234567", S(1234567), 1.234567f, "b", "1.23b"},
        {"new 0.5", S(0.5f), 0.5f, "", "0"},
        {"5a - 5a", S(5, "a") - S(5, "a"), 0, "", "0"},
        // Normal form.
        {"new 1000", S(1000), 1, "a", "1a"},
        {"new 999.99994 stays", S(999.99994f), 999.99994f, "", "999"},
        {"0 with suffix a drops it", S(0, "a"), 0, "", "0"},
        {"0.5a steps down", S(0.5f, "a"), 500, "", "500"},
        {"0.5 stays below one coin", S(0.5f, ""), 0.5f, "", "0"},
        {"1500a steps up", S(1500, "a"), 1.5f, "b", "1.5b"},
        {"1e30 steps up ten orders", S(1e30f), 1, "j", "1j"},
        // Suffix succession, upwards through normalising...
        {"999y + 1y", S(999, "y") + S(1, "y"), 1, "z", "1z"},
        {"999az + 1az", S(999, "az") + S(1, "az"), 1, "ba", "1ba"},
        {"999zz + 1zz", S(999, "zz") + S(1, "zz"), 1, "aaa", "1aaa"},
        // ...and downwards.
        {"0.5b", S(0.5f, "b"), 500, "a", "500a"},
        {"0.5ab", S(0.5f, "ab"), 500, "aa", "500aa"},
        {"0.5ba", S(0.5f, "ba"), 500, "az", "500az"},
        {"0.5aa", S(0.5f, "aa"), 500, "z", "500z"},
        {"0.5aaa", S(0.5f, "aaa"), 500, "zz", "500zz"},
        // A part four or more orders below vanishes, however far below.
        {"1.5e + 999a", S(1.5f, "e") + S(999, "a"), 1.5f, "e", "1.5e"},
        {"999a + 1.5e", S(999, "a") + S(1.5f, "e"), 1.5f, "e", "1.5e"},
        {"1.5zz + 999", S(1.5f, "zz") + S(999), 1.5f, "zz", "1.5zz"},
        {"1.5c + 999 (three below still counts)", S(1.5f, "c") + S(999), 1.500001f, "c", "1.5c"},
        // Text form.
        {"1.5a", S(1.5f, "a"), 1.5f, "a", "1.5a"},
        {"2a", S(2, "a"), 2, "a", "2a"},
        {"999.9 truncates", S(999.9f), 999.9f, "", "999"},
        {"12.345a rounds up: the float is above the half", S(12.345f, "a"), 12.345f, "a", "12.35a"},
        {"2.675a rounds down: the float is below the half", S(2.675f, "a"), 2.675f, "a", "2.67a"},
        {"1.005a rounds to a whole", S(1.005f, "a"), 1.005f, "a", "1a"},
        {"999.996a does not carry into b", S(999.996f, "a"), 999.996f, "a", "1000a"},
        {"1.125a exact half goes to even", S(1.125f, "a"), 1.125f, "a", "1.12a"},
        {"1.375a exact half goes to even", S(1.375f, "a"), 1.375f, "a", "1.38a"},
        {"1.10a drops the trailing zero", S(1.1f, "a"), 1.1f, "a", "1.1a"},
        // Save and read back.
        {"Parse(ToString(12.345a))", S::Parse(S(12.345f, "a").ToString()), 12.35f, "a", "12.35a"},
        {"Parse(ToString(1.234567b))", S::Parse(S(1234567).ToString()), 1.23f, "b", "1.23b"},
        {"Parse(ToString(999.9))", S::Parse(S(999.9f).ToString()), 999, "", "999"},
        {"Parse(ToString(0.5))", S::Parse(S(0.5f).ToString()), 0, "", "0"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Stepping by 1000 leaves small rounding errors, so the mantissa is compared within a few
        // float steps, while suffix and text must match exactly.
        EXPECT_FLOAT_EQ(c.actual.numeric(), c.numeric);
        EXPECT_EQ(c.actual.alphabetic(), c.alphabetic);
        EXPECT_EQ(c.actual.ToString(), c.text);
    }
}

TEST_F(ScalableCurrencyTest, FarLowerPartLeavesMantissaExactlyUnchanged) {
    const S large(1, "zz");  // the smallest normal mantissa has the finest float steps
    // Suffix zz has order 702, so zw at 699 is the last one that counts and zv at 698 the first
    // that does not.
    const std::vector<std::pair<const char*, bool>> lowerSuffixes = {
        {"zy", true},  {"zx", true},  {"zw", true},  // one to three orders below still count
        {"zv", false}, {"zu", false}, {"z", false}, {"a", false}, {"", false}};
    for (const auto& [suffix, counts] : lowerSuffixes) {
        SCOPED_TRACE(suffix);
        // At zw, 999.99 adds about 0.000001 to the mantissa 1, several times the float step of
        // about 0.00000012 there. At zv it would add about 0.000000001, far below half a step, so
        // leaving it out loses nothing.
        const S sum = large + S(999.99f, suffix);
        EXPECT_EQ(sum.order(), large.order());
        if (counts) {
            EXPECT_GT(sum.numeric(), large.numeric());
        } else {
            // The comparison is exact on purpose: EXPECT_FLOAT_EQ would let a shift of a few float
            // steps pass.
            EXPECT_EQ(sum.numeric(), large.numeric());
        }
    }
}

TEST_F(ScalableCurrencyTest, ThousandSuffixStepsUpAndBackDown) {
    // Indexed by order, with the empty suffix at 0. It is filled on the way up and read on the way
    // down, so both directions must spell each order alike.
    std::vector<std::string> suffixes{""};
    S value(1);
    for (int step = 1; step <= 1000; ++step) {
        // 1 * 1000 reaches the upper limit and steps to 1 at the next order. No rounding is
        // involved, so exact equality can be asked for at every step.
        value = value * 1000;
        // ASSERT ends the test at the first wrong step; EXPECT would report the same mistake again
        // for the steps after it.
        ASSERT_EQ(value.order(), step);
        ASSERT_EQ(value.numeric(), 1.0f);
        // The spelled suffix reads back as the same order.
        ASSERT_EQ(S::Parse("1" + value.alphabetic()).order(), step) << value.alphabetic();
        suffixes.push_back(value.alphabetic());
    }
    EXPECT_EQ(value.alphabetic(), "all");  // 1*676 + 12*26 + 12
    // step is the order expected after the division: 999 after the first one and 0, with no
    // suffix, after the last.
    for (int step = 999; step >= 0; --step) {
        value = value / 1000;
        ASSERT_EQ(value.alphabetic(), suffixes[step]) << "step " << step;
        ASSERT_EQ(value.numeric(), 1.0f);
    }
    EXPECT_EQ(value, S(1));
}

TEST_F(ScalableCurrencyTest, SuffixOrders) {
    // Suffixes count like numbers in base 26 with digits a = 1 to z = 26 and no zero digit. So aa
    // is 26 + 1 = 27, ba is 2 * 26 + 1 = 53, zz is 26 * 26 + 26 = 702 and aaa is 676 + 26 + 1 =
    // 703.
    const std::vector<std::pair<const char*, std::int64_t>> orders = {
        {"", 0}, {"a", 1}, {"z", 26}, {"aa", 27}, {"az", 52}, {"ba", 53}, {"zz", 702}, {"aaa", 703}};
    for (const auto& [suffix, order] : orders) {
        SCOPED_TRACE(suffix);
        const S value(1, suffix);
        EXPECT_EQ(value.order(), order);
        EXPECT_EQ(value.alphabetic(), suffix);
    }
}

TEST_F(ScalableCurrencyTest, ComparisonsFollowTheRepresentedAmount) {
    // The second table reuses this type for equal amounts, where lower and higher are just the two
    // sides.
    struct Pair {
        const char* name;
        S lower;
        S higher;
    };
    // Plain string order would put "aa" before "b", yet b is order 2 and aa is order 27, so length
    // has to be compared before letters. Among negatives the larger magnitude is the lower amount:
    // -1.5a is -1500 and lies below -3. Stored fields that are not in normal form are compared by
    // what they stand for, so 1500 without a suffix is below 2a.
    const std::vector<Pair> strictlyOrdered = {
        {"no suffix below a suffix", S(999), S(1, "a")},
        {"below one coin", S(0.5f), S(1)},
        {"zero below anything", S::zero, S(0.5f)},
        {"same suffix by mantissa", S(1, "a"), S(1.001f, "a")},
        {"lower order whatever the mantissa", S(999.9f, "z"), S(1, "aa")},
        {"shorter suffix is lower", S(999, "z"), S(1, "aa")},
        {"equal length letter by letter", S(999, "az"), S(1, "ba")},
        {"b below aa", S(999, "b"), S(1, "aa")},
        {"three letters above two", S(999, "zz"), S(1, "aaa")},
        {"negative below positive", S(-5), S(3)},
        {"negative below zero", S(-0.5f), S::zero},
        {"larger negative is lower", -S(1.5f, "a"), S(-3)},
        {"negatives with suffixes", -S(2, "a"), -S(1, "a")},
        {"unnormalised settings value by amount", S::FromFields(1500, ""), S(2, "a")},
        {"unnormalised settings value above", S(2, "a"), S::FromFields(5000, "")},
    };
    // Each operator is tried with the operands both ways round, so one that disagrees with the
    // others, or accepts equality by mistake, shows up.
    for (const Pair& p : strictlyOrdered) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(p.lower < p.higher);
        EXPECT_FALSE(p.higher < p.lower);
        EXPECT_TRUE(p.higher > p.lower);
        EXPECT_FALSE(p.lower > p.higher);
        EXPECT_TRUE(p.lower <= p.higher);
        EXPECT_FALSE(p.lower >= p.higher);
        EXPECT_TRUE(p.lower != p.higher);
        EXPECT_FALSE(p.lower == p.higher);
    }
    // The two sides differ in mantissa, suffix or both, yet stand for the same amount: 1500
    // without a suffix is 1.5a, and zero is zero whatever suffix was stored with it.
    const std::vector<Pair> equal = {
        {"same value", S(1.5f, "a"), S::Parse("1.5a")},
        {"zero with a dropped suffix", S(0, "a"), S::zero},
        {"zero fields with a suffix", S::FromFields(0, "b"), S::zero},
        {"unnormalised settings value", S::FromFields(1500, ""), S(1.5f, "a")},
        {"negative in either scale", -S(1.5f, "a"), S(-1500)},
    };
    for (const Pair& p : equal) {
        SCOPED_TRACE(p.name);
        EXPECT_TRUE(p.lower == p.higher);
        EXPECT_FALSE(p.lower != p.higher);
        EXPECT_TRUE(p.lower <= p.higher);
        EXPECT_TRUE(p.lower >= p.higher);
        EXPECT_FALSE(p.lower < p.higher);
        EXPECT_FALSE(p.lower > p.higher);
    }
}

TEST_F(ScalableCurrencyTest, NegativeAmountsAreKeptAsComputed) {
    // A negative mantissa is not stepped to another suffix, so -1500 stays as it is until negating
    // makes it positive and gives 1.5a. A subtraction that goes below zero normalises the
    // difference first and then negates it: 1a - 1.5a is minus 0.5a, thus minus 500. In the text,
    // a value that rounds to zero loses its sign, so -0.001a is "0a".
    const std::vector<ValueCase> cases = {
        {"negation keeps suffix", -S(1.5f, "a"), -1.5f, "a", "-1.5a"},
        {"negative not rescaled", S(-1500), -1500, "", "-1500"},
        {"negating back normalises", -S(-1500), 1.5f, "a", "1.5a"},
        {"3 - 5", S(3) - S(5), -2, "", "-2"},
        {"1a - 1.5a is minus (0.5a normalised)", S(1, "a") - S(1.5f, "a"), -500, "", "-500"},
        {"-1.5a + 2a", -S(1.5f, "a") + S(2, "a"), 500, "", "500"},
        {"-3 - 5a", S(-3) - S(5, "a"), -5.003f, "a", "-5a"},
        {"-0.001a writes no minus zero", S::FromFields(-0.001f, "a"), -0.001f, "a", "0a"},
        {"5a * -2", S(5, "a") * -2, -10, "a", "-10a"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.actual.numeric(), c.numeric);
        EXPECT_EQ(c.actual.alphabetic(), c.alphabetic);
        EXPECT_EQ(c.actual.ToString(), c.text);
    }
}

TEST_F(ScalableCurrencyTest, NonFiniteMantissaBecomesZero) {
    // Division by zero gives an infinity or NaN in float arithmetic. Any such mantissa turns into
    // plain zero and the suffix goes too, so "-inf with suffix c" does not become 0c.
    const std::vector<std::pair<const char*, S>> cases = {
        {"1a / 0", S(1, "a") / 0},
        {"0 / 0", S::zero / 0},
        {"-1 / 0", S(-1) / 0},
        {"new inf", S(kInf)},
        {"new -inf with suffix", S(-kInf, "c")},
        {"new NaN", S(kNaN, "b")},
        {"times inf", S(1, "a") * kInf},
        {"times NaN", S(1, "a") * kNaN},
        {"divided by NaN", S(1, "a") / kNaN},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(value.numeric(), 0.0f);
        EXPECT_EQ(value.alphabetic(), "");
        EXPECT_EQ(value, S::zero);
    }
    // Such a zero behaves as any other in later arithmetic.
    EXPECT_EQ(S(2, "a") + S(1, "a") / 0, S(2, "a"));
}

TEST_F(ScalableCurrencyTest, ResultsBeyondTheFloatRangeAreRescaled) {
    // The mantissas multiply to 9.99e40 in units of a, beyond the largest float of about 3.4e38. A
    // plain float product would be infinite and would end as zero by the rule for non-finite
    // mantissas. Thirteen steps of 1000 leave 99.9, and order 1 + 13 = 14 is n.
    const S big = S(999, "a") * 1e38f;  // 9.99e40 coins: 99.9 at 13 orders above a
    EXPECT_FLOAT_EQ(big.numeric(), 99.9f);
    EXPECT_EQ(big.alphabetic(), "n");
    // Suffix e is order 5, or 1e15, so the amount is 1e15 * 1e-30 = 1e-15. Stepping down stops at
    // the empty suffix even though the mantissa is still far below 1.
    const S tiny = S(1, "e") * 1e-30f;  // 1e-15 coins: below one coin
    EXPECT_FLOAT_EQ(tiny.numeric(), 1e-15f);
    EXPECT_EQ(tiny.alphabetic(), "");
    // 5 / 1e-39 is 5e39, again too large for a float. Thirteen steps of 1000 bring it back to 5,
    // added to the order 2 of b.
    const S quotient = S(5, "b") / 1e-39f;  // a subnormal divisor
    EXPECT_FLOAT_EQ(quotient.numeric(), 5.0f);
    EXPECT_EQ(quotient.order(), 2 + 13);
}

TEST_F(ScalableCurrencyTest, ParseReadsBothSeparatorsAndNormalises) {
    // Digits may be missing on one side of the separator, as in ".5a" and "5.", and leading zeros
    // do not matter. The result is normalised like any other amount, so "1500" reads as 1.5a and
    // "0.5a" as 500. The last row has 45 digits, about 1.23e44: fourteen steps of 1000 leave
    // 123.456789 with suffix n.
    const std::vector<std::pair<const char*, S>> cases = {
        {"1.5a", S(1.5f, "a")},
        {"1,5a", S(1.5f, "a")},
        {"12.35a", S(12.35f, "a")},
        {"1500", S(1.5f, "a")},
        {"1500a", S(1.5f, "b")},
        {"0.5a", S(500)},
        {".5a", S(500)},
        {"5.", S(5)},
        {"007", S(7)},
        {"0a", S::zero},
        {"0", S::zero},
        {"-5", S(-5)},
        {"-1.5a", -S(1.5f, "a")},
        {"1aaa", S(1, "aaa")},
        // Beyond the float range as written, brought into range by normalising.
        {"123456789012345678901234567890123456789012345", S(123.456789f, "n")},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const S parsed = S::Parse(text);
        EXPECT_EQ(parsed.order(), expected.order());
        EXPECT_FLOAT_EQ(parsed.numeric(), expected.numeric());
        const std::optional<S> tried = S::TryParse(text);
        // ASSERT stops the test before an empty optional would be dereferenced on the next line.
        ASSERT_TRUE(tried.has_value());
        EXPECT_EQ(*tried, parsed);
    }
}

TEST_F(ScalableCurrencyTest, ParseRejectsTextThatIsNoAmount) {
    // Nothing is skipped or guessed: a space, a plus sign or a capital letter is enough to refuse
    // the text. There is no exponent form, so in "1e5" the e starts the suffix and the 5 is then
    // an illegal letter. The last row has 14 letters, one more than allowed.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"", "it does not start with a number"},
        {"a", "it does not start with a number"},
        {"abc", "it does not start with a number"},
        {"-", "it does not start with a number"},
        {"--5", "it does not start with a number"},
        {"+5", "it does not start with a number"},
        {".", "it does not start with a number"},
        {",a", "it does not start with a number"},
        {" 1.5a", "it does not start with a number"},
        {"1.2.3a", "the number has more than one decimal separator"},
        {"1,5.0", "the number has more than one decimal separator"},
        {"1.5A", "the suffix may hold only the letters a to z"},
        {"1.5 a", "the suffix may hold only the letters a to z"},
        {"1.5a ", "the suffix may hold only the letters a to z"},
        {"1e5", "the suffix may hold only the letters a to z"},
        {"1.5a-", "the suffix may hold only the letters a to z"},
        {"1abcdefghijklmn", "the suffix is longer than 13 letters"},
    };
    for (const auto& [text, reason] : cases) {
        SCOPED_TRACE(text);
        // Both readers must refuse the same texts: TryParse with an empty optional, Parse with an
        // exception that gives the reason.
        EXPECT_FALSE(S::TryParse(text).has_value());
        try {
            S::Parse(text);
            // Unlike FAIL, ADD_FAILURE does not leave the test, so the remaining texts are still
            // tried.
            ADD_FAILURE() << "no exception";
        } catch (const S::FormatException& e) {
            EXPECT_EQ(std::string(e.what()), "Invalid amount \"" + std::string(text) + "\": " + reason);
        }
    }
    // Callers may catch it as the standard argument error.
    EXPECT_THROW(S::Parse("x"), std::invalid_argument);
}

TEST_F(ScalableCurrencyTest, FormatErrorQuotesOnlyTheStartOfLongText) {
    // Of the 500 characters the message keeps the first 40 and "...", so its length does not grow
    // with the input.
    const std::string garbage(500, '#');
    try {
        S::Parse(garbage);
        FAIL() << "no exception";
    } catch (const S::FormatException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Invalid amount \"" + std::string(40, '#') + "...\": it does not start with a number");
    }
}

TEST_F(ScalableCurrencyTest, SavedTextIgnoresTheDisplaySeparator) {
    // A player on a Russian phone: the display shows commas, saving must not.
    const engine::DeviceLocale russian("ru", engine::DeviceLocale::SeparatorForLanguage("ru"));
    // This changes the separator for the whole process. It must affect ToDisplayString and leave
    // ToString alone, or a saved balance would depend on the language of the phone.
    ScalableCurrency::SetDisplayDecimalSeparator(russian.decimalSeparator());
    const S balance(1.5f, "a");
    EXPECT_EQ(balance.ToDisplayString(), "1,5a");
    EXPECT_EQ(balance.ToString(), "1.5a");
    EXPECT_EQ(S::Parse(balance.ToString()), balance);
    // The player switches the phone back to English: the balance saved before still reads.
    ScalableCurrency::SetDisplayDecimalSeparator('.');
    EXPECT_EQ(S::Parse(balance.ToString()), balance);
    EXPECT_EQ(balance.ToDisplayString(), "1.5a");
}

TEST_F(ScalableCurrencyTest, DisplayTextUsesTheGivenSeparator) {
    // The separator passed in is used for this text. Whole amounts such as 2b and amounts without
    // a suffix have no fraction, so none appears in them.
    EXPECT_EQ(S(12.345f, "b").ToDisplayString(','), "12,35b");
    EXPECT_EQ(S(12.345f, "b").ToDisplayString('.'), "12.35b");
    EXPECT_EQ(S(2, "b").ToDisplayString(','), "2b");
    EXPECT_EQ(S(999.9f).ToDisplayString(','), "999");
    // A display text with a comma still reads back, since Parse takes both separators. 1.25 fits
    // into two decimals, so nothing is lost to rounding here.
    EXPECT_EQ(S::Parse(S(1.25f, "c").ToDisplayString(',')), S(1.25f, "c"));
}

TEST_F(ScalableCurrencyTest, DisplaySeparatorMustNotBeAmbiguous) {
    // A digit, letter or minus sign as separator would run together with the number, the suffix or
    // the sign when the text is read.
    for (char bad : {'5', 'a', 'Z', '-', '\0', '\n'}) {
        // Two of these characters cannot be printed, so the trace shows their codes.
        SCOPED_TRACE(static_cast<int>(bad));
        EXPECT_THROW(ScalableCurrency::SetDisplayDecimalSeparator(bad), std::invalid_argument);
        // A refused character must leave the earlier separator in force.
        EXPECT_EQ(ScalableCurrency::DisplayDecimalSeparator(), '.');
    }
    ScalableCurrency::SetDisplayDecimalSeparator(',');
    EXPECT_EQ(ScalableCurrency::DisplayDecimalSeparator(), ',');
}

TEST_F(ScalableCurrencyTest, ConstructorRejectsBadSuffix) {
    EXPECT_THROW(S(1, "A"), std::invalid_argument);
    EXPECT_THROW(S(1, "a1"), std::invalid_argument);
    // Fourteen letters are refused and the thirteen on the next line pass, which fixes the limit
    // on both sides.
    EXPECT_THROW(S(1, "abcdefghijklmn"), std::invalid_argument);
    EXPECT_NO_THROW(S(1, "abcdefghijklm"));
}

TEST_F(ScalableCurrencyTest, SettingsFieldsAreTakenAsStored) {
    // FromFields does not normalise: 1500 without a suffix is kept and written that way until
    // Normalize or arithmetic turns it into 1.5a.
    const S stored = S::FromFields(1500, "");
    EXPECT_EQ(stored.numeric(), 1500.0f);
    EXPECT_EQ(stored.alphabetic(), "");
    EXPECT_EQ(stored.ToString(), "1500");
    const S normal = S::Normalize(stored);
    EXPECT_EQ(normal.numeric(), 1.5f);
    EXPECT_EQ(normal.alphabetic(), "a");
    // Arithmetic on a stored value gives the normal form.
    EXPECT_EQ((stored + S(1)).ToString(), "1.5a");
    // The zero keeps its stored suffix in the text, whereas the constructor drops it.
    EXPECT_EQ(S::FromFields(0, "a").ToString(), "0a");
    // 3000000000 does not fit a signed 32-bit integer, so the whole part has to be written without
    // passing through one.
    EXPECT_EQ(S::FromFields(3e9f, "").ToString(), "3000000000");

    try {
        // The constructor turns NaN into zero, but here it is an error, and the message must name
        // the offending field.
        S::FromFields(kNaN, "a");
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("_numeric"), std::string::npos) << e.what();
    }
    try {
        S::FromFields(1, "B");
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("_alphabetic"), std::string::npos) << e.what();
    }
}

TEST_F(ScalableCurrencyTest, DefaultAndZeroAreTheSameEmptyAmount) {
    // Adding or subtracting this zero, as done below, has to leave both mantissa and suffix
    // untouched.
    EXPECT_EQ(S(), S::zero);
    EXPECT_EQ(S::zero.numeric(), 0.0f);
    EXPECT_EQ(S::zero.alphabetic(), "");
    EXPECT_EQ(S::zero.ToString(), "0");
    EXPECT_EQ(S(7, "c") + S::zero, S(7, "c"));
    EXPECT_EQ(S(7, "c") - S::zero, S(7, "c"));
}

}  // namespace

namespace game {
namespace {

// An amount whose suffix grows past 13 letters when normalised would be written as a text no
// read accepts; it is refused when read, and the longest suffix that stays readable still reads.
TEST(ScalableCurrencyReadBackTest, AnAmountBeyondTheLongestSuffixIsRefused) {
    // 1000 steps up to 1 at the next order, and the order after thirteen z is spelled with
    // fourteen a, one letter too many.
    EXPECT_FALSE(ScalableCurrency::TryParse("1000zzzzzzzzzzzzz").has_value());
    EXPECT_THROW(ScalableCurrency::Parse("1000zzzzzzzzzzzzz"), ScalableCurrency::FormatException);
    // 999 is below the step limit, so the suffix stays at thirteen letters.
    const auto largest = ScalableCurrency::TryParse("999zzzzzzzzzzzzz");
    ASSERT_TRUE(largest.has_value());
    EXPECT_TRUE(ScalableCurrency::TryParse(largest->ToString()).has_value()) << largest->ToString();
}

}  // namespace
}  // namespace game
