#pragma once
// The amount type of the whole economy: balances, prices, incomes, tips and rewards.
//
// An idle game's sums span hundreds of orders of magnitude, so an amount is a small float
// mantissa times 1000^order. The order is written as a suffix of lowercase letters counted
// like an odometer without a zero digit: none = 0, a = 1, ..., z = 26, aa = 27, ..., zz = 702,
// aaa = 703. So 1.5 with suffix "a" is 1 500 and with "b" it is 1 500 000.
//
// The suffix is held as its order (an integer) and spelled only when text is needed, so
// arithmetic and comparisons never touch strings.
//
// Normal form, produced by every constructor with arguments and by every operator:
//   - 0 without suffix;
//   - 1 <= mantissa < 1000, with or without suffix;
//   - 0 < mantissa < 1 without suffix (less than one coin);
//   - a negative mantissa, kept as computed (negative amounts are not rescaled).
// A non-finite mantissa (a division by zero, an infinite or NaN factor) becomes zero: such a
// result carries no meaningful amount, and zero can neither be spent nor grant endless coins.
//
// Text forms:
//   - ToString() is the save form. It always uses '.' so that a saved balance reads back on
//     any device, whatever language the player switches the phone to.
//   - ToDisplayString() is for the player: the notation the player chose (AmountNotation; the
//     same form by default) with the device's decimal separator, set once at start with
//     SetDisplayDecimalSeparator(DeviceLocale::decimalSeparator()).
//   - Parse() reads both, accepting '.' or ',' as the separator.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace game {

class ScalableCurrency {
public:
    // Raised by Parse for text that is not an amount; the message quotes the text and says why.
    class FormatException : public std::invalid_argument {
    public:
        using std::invalid_argument::invalid_argument;
    };

    static constexpr float _factor = 1000.0f;  // ratio between two neighbouring orders
    static constexpr int _offset = 96;         // 'a' - 1: a letter's digit is its code minus this
    // Longest suffix accepted from text: longer ones exceed the order the type can count.
    static constexpr std::size_t kMaxSuffixLength = 13;

    static const ScalableCurrency zero;

    // Mantissa 0, no suffix; not normalised.
    constexpr ScalableCurrency() = default;
    // The given mantissa without suffix, normalised: 1500 becomes 1.5a.
    explicit ScalableCurrency(float numeric);
    // The given mantissa and suffix, normalised. Throws std::invalid_argument for a suffix that
    // is not lowercase letters a-z or longer than kMaxSuffixLength.
    ScalableCurrency(float numeric, std::string_view alphabetic);

    // The two fields exactly as stored in a settings asset, without normalising (settings use
    // their amounts as authored). Throws std::invalid_argument for a non-finite mantissa or a
    // bad suffix, naming the offending field.
    static ScalableCurrency FromFields(float numeric, std::string_view alphabetic);

    float numeric() const { return _numeric; }
    // The suffix text; empty for no suffix.
    std::string alphabetic() const;
    // The suffix as a power of 1000: 0 for none, 1 for "a", 27 for "aa".
    std::int64_t order() const { return _order; }

    // The normal form of `value` (see above). Used on values taken as they are, such as the
    // ones from settings assets.
    static ScalableCurrency Normalize(ScalableCurrency value);

    // Save form: '.' as decimal separator on every device.
    //   without suffix: the mantissa truncated toward zero, as a whole number: 999.9 -> "999";
    //   with suffix: the mantissa rounded to two decimals, exact halves to even, without
    //   trailing zeros, then the suffix: "1.5a", "2a", "12.35a". 999.996a gives "1000a": the
    //   rounding never carries into the next suffix.
    std::string ToString() const;
    // For the player: the amount in the notation the player chose (AmountNotation, the letters
    // form by default) with the display separator (see SetDisplayDecimalSeparator).
    std::string ToDisplayString() const;
    // The letters form with the given separator, whatever the notation.
    std::string ToDisplayString(char decimalSeparator) const;

    // The decimal separator used by ToDisplayString(); '.' until the app sets the device's.
    // Throws std::invalid_argument for a digit, a letter or '-', which would make the text
    // ambiguous.
    static void SetDisplayDecimalSeparator(char separator);
    static char DisplayDecimalSeparator();

    // Reads the text form: an optional '-', a run of digits with at most one decimal separator
    // ('.' or ','), then the suffix (lowercase letters, possibly none). The value is normalised:
    // "1500" reads as 1.5a. Throws FormatException for anything else, e.g. empty text.
    static ScalableCurrency Parse(std::string_view text);
    // As Parse, but an unreadable text gives no value instead of an exception; for loaders
    // that treat a damaged saved value as missing.
    static std::optional<ScalableCurrency> TryParse(std::string_view text);

    friend ScalableCurrency operator+(const ScalableCurrency& a, const ScalableCurrency& b);
    friend ScalableCurrency operator-(const ScalableCurrency& a, const ScalableCurrency& b);
    friend ScalableCurrency operator-(const ScalableCurrency& a);
    friend ScalableCurrency operator*(const ScalableCurrency& a, float f);
    friend ScalableCurrency operator*(float f, const ScalableCurrency& a) { return a * f; }
    friend ScalableCurrency operator/(const ScalableCurrency& a, float f);

    // Amounts compare by the value they represent. For non-negative values in normal form
    // this is: without suffix below any suffix, a lower order below a higher one, and the
    // mantissas only when the orders are equal.
    friend bool operator==(const ScalableCurrency& a, const ScalableCurrency& b) { return Compare(a, b) == 0; }
    friend std::weak_ordering operator<=>(const ScalableCurrency& a, const ScalableCurrency& b) {
        return Compare(a, b) <=> 0;
    }

private:
    // The powers of 1000 that can still move a float mantissa below 1000 when aligned to a
    // higher order; from 1000^17 on an aligned mantissa rounds away entirely.
    static constexpr int kAlignPowers = 17;
    static constexpr double kPowersOf1000[kAlignPowers] = {1e0,  1e3,  1e6,  1e9,  1e12, 1e15, 1e18, 1e21, 1e24,
                                                           1e27, 1e30, 1e33, 1e36, 1e39, 1e42, 1e45, 1e48};

    constexpr ScalableCurrency(float numeric, std::int64_t order, int /*raw*/) : _numeric(numeric), _order(order) {}

    // Non-negative and in normal form: the shape of nearly every amount in play, which the
    // inline fast paths handle; everything else goes through the general code.
    bool IsPlainNormal() const { return _numeric >= 0.0f && _numeric < _factor && (_numeric >= 1.0f || _order == 0); }

    static ScalableCurrency Normalized(float numeric, std::int64_t order) {
        if (numeric >= 1.0f && numeric < _factor) return ScalableCurrency(numeric, order, 0);
        return NormalizeSlow(numeric, order);
    }
    static ScalableCurrency NormalizeSlow(float numeric, std::int64_t order);
    // Normalises a mantissa computed in double precision, so that products and quotients
    // beyond the float range are rescaled instead of overflowing.
    static ScalableCurrency FromDouble(double numeric, std::int64_t order) {
        if (numeric >= 1.0 && numeric < 1000.0) {
            const float narrowed = static_cast<float>(numeric);
            if (narrowed < _factor) return ScalableCurrency(narrowed, order, 0);
        }
        return FromDoubleSlow(numeric, order);
    }
    static ScalableCurrency FromDoubleSlow(double numeric, std::int64_t order);
    // Rescales the magnitude into [1, 1000) (or below 1 without suffix), keeping the sign.
    static ScalableCurrency WithNormalMagnitude(const ScalableCurrency& value);

    // Adds two values whose magnitudes are in normal form: the lower order is aligned to the
    // higher one, and a part four or more orders below vanishes in float precision.
    static ScalableCurrency AddAligned(const ScalableCurrency& a, const ScalableCurrency& b) {
        const bool aHigher = a._order >= b._order;
        const ScalableCurrency& high = aHigher ? a : b;
        const ScalableCurrency& low = aHigher ? b : a;
        const std::int64_t difference = high._order - low._order;
        const double aligned = difference < kAlignPowers ? low._numeric / kPowersOf1000[difference] : 0.0;
        return FromDouble(static_cast<double>(high._numeric) + aligned, high._order);
    }
    static ScalableCurrency AddGeneral(const ScalableCurrency& a, const ScalableCurrency& b);

    // Orders two non-negative values in normal form: by order first, mantissas only on a tie.
    static int ComparePlain(const ScalableCurrency& a, const ScalableCurrency& b) {
        if (a._order != b._order) return a._order < b._order ? -1 : 1;
        return a._numeric < b._numeric ? -1 : (b._numeric < a._numeric ? 1 : 0);
    }
    static int Compare(const ScalableCurrency& a, const ScalableCurrency& b) {
        if (a.IsPlainNormal() && b.IsPlainNormal()) return ComparePlain(a, b);
        return CompareGeneral(a, b);
    }
    static int CompareGeneral(const ScalableCurrency& a, const ScalableCurrency& b);

    // The order of a suffix (k = k * 26 + letter - _offset), or nothing with the reason in
    // `error` when it is not a valid suffix.
    static std::optional<std::int64_t> GetAlphabeticalFactor(std::string_view alphabetic, const char** error);
    static std::int64_t CheckedOrder(std::string_view alphabetic, const char* field);

    // Parse without exceptions: no value, and the reason in `error`, for text that is no amount.
    static std::optional<ScalableCurrency> ParseText(std::string_view text, const char** error);

    std::string Format(char decimalSeparator) const;

    static char _displayDecimalSeparator;

    float _numeric = 0.0f;
    std::int64_t _order = 0;
};

inline constexpr ScalableCurrency ScalableCurrency::zero{};

inline ScalableCurrency operator+(const ScalableCurrency& a, const ScalableCurrency& b) {
    if (a.IsPlainNormal() && b.IsPlainNormal()) return ScalableCurrency::AddAligned(a, b);
    return ScalableCurrency::AddGeneral(a, b);
}

}  // namespace game
