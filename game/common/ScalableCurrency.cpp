#include "game/common/ScalableCurrency.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>

#include "game/common/AmountNotation.h"

namespace game {

char ScalableCurrency::_displayDecimalSeparator = '.';

namespace {

constexpr int kLetters = 26;

// Nearest integer with exact halves going to the even neighbour, independent of the
// floating-point rounding mode. Valid for |x| < 2^52, where x - floor(x) is exact.
std::int64_t RoundHalfEven(double x) {
    const double floor = std::floor(x);
    const double fraction = x - floor;
    auto result = static_cast<std::int64_t>(floor);
    if (fraction > 0.5 || (fraction == 0.5 && (result & 1) != 0)) ++result;
    return result;
}

// Writes a whole float (|value| >= 2^24 is always whole) in plain digits, never with an exponent.
char* WriteWholeNumber(char* out, char* end, double value) {
    return std::to_chars(out, end, value, std::chars_format::fixed, 0).ptr;
}

// Longest spelling of an int64 order.
constexpr int kMaxOrderLetters = 14;

// The order of "zzzzzzzzzzzzz", the longest suffix a text may hold.
constexpr std::int64_t LargestOrder() {
    std::int64_t order = 0;
    for (std::size_t i = 0; i < ScalableCurrency::kMaxSuffixLength; ++i) order = order * 26 + 26;
    return order;
}
constexpr std::int64_t kLargestOrder = LargestOrder();

// Spells an order as its suffix: odometer digits a..z without a zero, so one is taken off
// before each digit.
char* WriteSuffix(char* out, std::int64_t order) {
    char letters[kMaxOrderLetters];
    char* first = std::end(letters);
    for (std::int64_t k = order; k > 0; k = (k - 1) / kLetters) {
        *--first = static_cast<char>('a' + (k - 1) % kLetters);
    }
    return std::copy(first, std::end(letters), out);
}

// Keeps exception messages readable when the text is a long piece of garbage.
std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string quoted = "\"";
    quoted.append(text.substr(0, kShown));
    if (text.size() > kShown) quoted.append("...");
    quoted.push_back('"');
    return quoted;
}

}  // namespace

ScalableCurrency::ScalableCurrency(float numeric) : ScalableCurrency(Normalized(numeric, 0)) {}

ScalableCurrency::ScalableCurrency(float numeric, std::string_view alphabetic)
    : ScalableCurrency(Normalized(numeric, CheckedOrder(alphabetic, "suffix"))) {}

ScalableCurrency ScalableCurrency::FromFields(float numeric, std::string_view alphabetic) {
    if (!std::isfinite(numeric)) throw std::invalid_argument("ScalableCurrency field _numeric is not a finite number");
    return ScalableCurrency(numeric, CheckedOrder(alphabetic, "field _alphabetic"), 0);
}

std::string ScalableCurrency::alphabetic() const {
    char letters[kMaxOrderLetters];
    return std::string(letters, WriteSuffix(letters, _order));
}

ScalableCurrency ScalableCurrency::Normalize(ScalableCurrency value) {
    return Normalized(value._numeric, value._order);
}

ScalableCurrency ScalableCurrency::NormalizeSlow(float numeric, std::int64_t order) {
    if (!std::isfinite(numeric) || numeric == 0.0f) return ScalableCurrency();
    if (numeric < 0.0f) return ScalableCurrency(numeric, order, 0);  // negatives stay as computed
    while (numeric >= _factor) {
        numeric /= _factor;
        ++order;
    }
    while (numeric < 1.0f && order > 0) {
        numeric *= _factor;
        --order;
    }
    return ScalableCurrency(numeric, order, 0);
}

ScalableCurrency ScalableCurrency::FromDoubleSlow(double numeric, std::int64_t order) {
    if (!std::isfinite(numeric) || numeric == 0.0) return ScalableCurrency();
    const double magnitude = std::fabs(numeric);
    // Inside the float range the mantissa is narrowed first, so results match float arithmetic.
    if (magnitude <= FLT_MAX && magnitude >= FLT_MIN) return NormalizeSlow(static_cast<float>(numeric), order);
    if (numeric > 0.0) {
        while (numeric >= 1000.0) {
            numeric /= 1000.0;
            ++order;
        }
        while (numeric < 1.0 && order > 0) {
            numeric *= 1000.0;
            --order;
        }
    } else if (magnitude > FLT_MAX) {
        // A negative amount is kept as computed, except that a float must be able to hold it.
        while (numeric <= -1000.0) {
            numeric /= 1000.0;
            ++order;
        }
    }
    return NormalizeSlow(static_cast<float>(numeric), order);
}

ScalableCurrency ScalableCurrency::WithNormalMagnitude(const ScalableCurrency& value) {
    if (value._numeric >= 0.0f) return Normalized(value._numeric, value._order);
    const ScalableCurrency magnitude = Normalized(-value._numeric, value._order);
    return ScalableCurrency(-magnitude._numeric, magnitude._order, 0);
}

ScalableCurrency ScalableCurrency::AddGeneral(const ScalableCurrency& a, const ScalableCurrency& b) {
    return AddAligned(WithNormalMagnitude(a), WithNormalMagnitude(b));
}

ScalableCurrency operator-(const ScalableCurrency& a, const ScalableCurrency& b) {
    if (a < b) return -(b - a);
    // a >= b, so a's order is at least b's once both are in normal form: b is the one aligned.
    const ScalableCurrency x = ScalableCurrency::WithNormalMagnitude(a);
    const ScalableCurrency y = ScalableCurrency::WithNormalMagnitude(b);
    return ScalableCurrency::AddAligned(x, ScalableCurrency(-y._numeric, y._order, 0));
}

ScalableCurrency operator-(const ScalableCurrency& a) { return ScalableCurrency::Normalized(-a._numeric, a._order); }

ScalableCurrency operator*(const ScalableCurrency& a, float f) {
    // The double product of two floats is exact, so narrowing it gives the float product.
    return ScalableCurrency::FromDouble(static_cast<double>(a._numeric) * f, a._order);
}

ScalableCurrency operator/(const ScalableCurrency& a, float f) {
    return ScalableCurrency::FromDouble(static_cast<double>(a._numeric) / f, a._order);
}

int ScalableCurrency::CompareGeneral(const ScalableCurrency& a, const ScalableCurrency& b) {
    const ScalableCurrency x = WithNormalMagnitude(a);
    const ScalableCurrency y = WithNormalMagnitude(b);
    const int signX = (x._numeric > 0.0f) - (x._numeric < 0.0f);
    const int signY = (y._numeric > 0.0f) - (y._numeric < 0.0f);
    if (signX != signY) return signX < signY ? -1 : 1;
    if (signX >= 0) return ComparePlain(x, y);
    // Both negative: the larger magnitude is the smaller amount.
    return ComparePlain(ScalableCurrency(-y._numeric, y._order, 0), ScalableCurrency(-x._numeric, x._order, 0));
}

std::optional<std::int64_t> ScalableCurrency::GetAlphabeticalFactor(std::string_view alphabetic, const char** error) {
    if (alphabetic.size() > kMaxSuffixLength) {
        *error = "the suffix is longer than 13 letters";
        return std::nullopt;
    }
    std::int64_t order = 0;
    for (char letter : alphabetic) {
        if (letter < 'a' || letter > 'z') {
            *error = "the suffix may hold only the letters a to z";
            return std::nullopt;
        }
        order = order * kLetters + (letter - _offset);
    }
    return order;
}

std::int64_t ScalableCurrency::CheckedOrder(std::string_view alphabetic, const char* field) {
    const char* error = nullptr;
    if (auto order = GetAlphabeticalFactor(alphabetic, &error)) return *order;
    throw std::invalid_argument("ScalableCurrency " + std::string(field) + " " + Quoted(alphabetic) + ": " + error);
}

std::string ScalableCurrency::Format(char decimalSeparator) const {
    char text[96];
    char* out = text;
    char* const end = std::end(text);
    if (_order == 0) {
        // Whole coins only: the fraction of a coin is never shown or saved.
        if (std::fabs(_numeric) < 2147483648.0f) {
            out = std::to_chars(out, end, static_cast<std::int32_t>(_numeric)).ptr;
        } else {
            out = WriteWholeNumber(out, end, std::trunc(static_cast<double>(_numeric)));
        }
        return std::string(text, out);
    }
    const double hundredths = static_cast<double>(_numeric) * 100.0;
    if (std::fabs(hundredths) < 1e15) {
        std::int64_t rounded = RoundHalfEven(hundredths);
        if (rounded < 0) {
            *out++ = '-';
            rounded = -rounded;
        }
        out = std::to_chars(out, end, rounded / 100).ptr;
        const auto fraction = static_cast<int>(rounded % 100);
        if (fraction != 0) {
            *out++ = decimalSeparator;
            *out++ = static_cast<char>('0' + fraction / 10);
            if (fraction % 10 != 0) *out++ = static_cast<char>('0' + fraction % 10);
        }
    } else {
        // Only a mantissa taken unnormalised from settings gets here; it is a whole number.
        out = WriteWholeNumber(out, end, static_cast<double>(_numeric));
    }
    out = WriteSuffix(out, _order);
    return std::string(text, out);
}

std::string ScalableCurrency::ToString() const { return Format('.'); }

std::string ScalableCurrency::ToDisplayString() const {
    return AmountNotation::Format(*this, AmountNotation::current(), _displayDecimalSeparator);
}

std::string ScalableCurrency::ToDisplayString(char decimalSeparator) const { return Format(decimalSeparator); }

void ScalableCurrency::SetDisplayDecimalSeparator(char separator) {
    const auto code = static_cast<unsigned char>(separator);
    const bool ambiguous = std::isalnum(code) != 0 || separator == '-' || code < 0x20 || code > 0x7e;
    if (ambiguous) {
        throw std::invalid_argument("ScalableCurrency display decimal separator must be a printable mark, got code " +
                                    std::to_string(code));
    }
    _displayDecimalSeparator = separator;
}

char ScalableCurrency::DisplayDecimalSeparator() { return _displayDecimalSeparator; }

namespace {

bool IsMantissaChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == ','; }

// Reads a run of digits with at most one '.' ("123", "1.5", ".5", "5.") in full.
template <class Number>
bool ReadNumber(const char* first, const char* last, Number& value) {
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    return ec == std::errc() && ptr == last;
}

}  // namespace

std::optional<ScalableCurrency> ScalableCurrency::ParseText(std::string_view text, const char** error) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::size_t start = negative ? 1 : 0;
    std::size_t end = start;
    int digits = 0;
    int separators = 0;
    while (end < text.size() && IsMantissaChar(text[end])) {
        (text[end] == '.' || text[end] == ',') ? ++separators : ++digits;
        ++end;
    }
    if (digits == 0) {
        *error = "it does not start with a number";
        return std::nullopt;
    }
    if (separators > 1) {
        *error = "the number has more than one decimal separator";
        return std::nullopt;
    }
    const auto order = GetAlphabeticalFactor(text.substr(end), error);
    if (!order) return std::nullopt;

    // Saved text may come from a device that wrote ',' before saving was fixed to '.'.
    std::string number(text.substr(start, end - start));
    std::replace(number.begin(), number.end(), ',', '.');
    const char* first = number.data();
    const char* last = first + number.size();
    std::optional<ScalableCurrency> value;
    float mantissa = 0.0f;
    double wide = 0.0;
    if (ReadNumber(first, last, mantissa)) {
        value = Normalized(negative ? -mantissa : mantissa, *order);
    } else if (ReadNumber(first, last, wide)) {
        // Beyond the float range: read it as a double so that normalising can scale it down.
        value = FromDouble(negative ? -wide : wide, *order);
    } else {
        *error = "the number is out of range";
        return std::nullopt;
    }
    // "1000zzzzzzzzzzzzz" normalises to a suffix of 14 letters, which no text may hold: an amount
    // that could not be read back once written is refused here.
    if (value->_order > kLargestOrder) {
        *error = "the amount is beyond the largest suffix";
        return std::nullopt;
    }
    return value;
}

ScalableCurrency ScalableCurrency::Parse(std::string_view text) {
    const char* error = nullptr;
    if (auto value = ParseText(text, &error)) return *value;
    throw FormatException("Invalid amount " + Quoted(text) + ": " + error);
}

std::optional<ScalableCurrency> ScalableCurrency::TryParse(std::string_view text) {
    const char* error = nullptr;
    return ParseText(text, &error);
}

}  // namespace game
