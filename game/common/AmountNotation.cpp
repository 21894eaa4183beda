#include "game/common/AmountNotation.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "engine/store/KeyValueStore.h"
#include "game/common/SavedValues.h"
#include "game/common/ScalableCurrency.h"

namespace game {

ENumberNotation AmountNotation::_current = ENumberNotation::letters;
AmountNotation::WordSource AmountNotation::_wordSource;
engine::Event<> AmountNotation::OnNotationChanged;

namespace {

constexpr std::string_view kNumberTag = "{0}";

// Nearest integer, exact halves to the even neighbour, as the save form rounds.
std::int64_t RoundHalfEven(double x) {
    const double floor = std::floor(x);
    const double fraction = x - floor;
    auto result = static_cast<std::int64_t>(floor);
    if (fraction > 0.5 || (fraction == 0.5 && (result & 1) != 0)) ++result;
    return result;
}

// A number in [1, 10) is written with two decimals, [10, 100) with one, [100, 1000) with none:
// three significant digits. `scaled` is the number times 10^decimals, already rounded.
std::string WriteSignificant(std::int64_t scaled, int decimals, char decimalSeparator) {
    std::int64_t unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    char text[32];
    char* out = std::to_chars(text, std::end(text), scaled / unit).ptr;
    std::int64_t fraction = scaled % unit;
    int digits = decimals;
    while (digits > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    if (digits > 0) {
        *out++ = decimalSeparator;
        char fractionText[8];
        char* end = std::to_chars(fractionText, std::end(fractionText), fraction).ptr;
        // Leading zeros of the fraction (1.05 keeps its 0).
        for (auto written = static_cast<int>(end - fractionText); written < digits; ++written) *out++ = '0';
        for (char* c = fractionText; c != end; ++c) *out++ = *c;
    }
    return std::string(text, out);
}

// `mantissa` in [1, 1000) rounded to three significant digits (999.5 gives 1000 with no decimals).
struct Rounded {
    std::int64_t scaled = 0;
    int decimals = 0;
};
Rounded RoundThreeDigits(double mantissa) {
    const int decimals = mantissa < 10.0 ? 2 : mantissa < 100.0 ? 1 : 0;
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i) scale *= 10.0;
    Rounded r{RoundHalfEven(mantissa * scale), decimals};
    // 9.995 gives 10.00 and 99.95 gives 100.0: the same number with one decimal fewer.
    if (r.decimals > 0 && r.scaled >= 1000) {
        r.scaled /= 10;
        --r.decimals;
    }
    return r;
}

std::string ReplaceNumber(std::string_view pattern, std::string_view number) {
    const auto at = pattern.find(kNumberTag);
    if (at == std::string_view::npos) return std::string(number) + std::string(pattern);
    std::string out(pattern.substr(0, at));
    out += number;
    out += pattern.substr(at + kNumberTag.size());
    return out;
}

// The suffix one order above `amount`'s (its mantissa times 1000, normalised).
std::string NextSuffix(const ScalableCurrency& amount) {
    return (ScalableCurrency(1.0f, amount.alphabetic()) * ScalableCurrency::_factor).alphabetic();
}

}  // namespace

void AmountNotation::SetCurrent(ENumberNotation notation) {
    if (notation == _current) return;
    _current = notation;
    OnNotationChanged.Invoke();
}

void AmountNotation::Load(const engine::KeyValueStore& store) {
    SetCurrent(static_cast<ENumberNotation>(SavedValues::ReadInt(store, _notationPrefName,
                                                                 static_cast<int>(ENumberNotation::letters), 0,
                                                                 kNotationCount - 1)));
}

void AmountNotation::Save(ENumberNotation notation, engine::KeyValueStore& store) {
    store.SetInt(_notationPrefName, static_cast<int>(notation));
    SetCurrent(notation);
}

ENumberNotation AmountNotation::Next(ENumberNotation notation) {
    return static_cast<ENumberNotation>((static_cast<int>(notation) + 1) % kNotationCount);
}

void AmountNotation::SetWordSource(WordSource source) { _wordSource = std::move(source); }

std::array<std::string, 4> AmountNotation::ShortWords() {
    std::array<std::string, 4> words;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string word = _wordSource ? _wordSource(kShortWordIds[i]) : std::string();
        // A table without the word gives its id back: the English word reads better than that.
        words[i] = word.find(kNumberTag) != std::string::npos ? std::move(word) : kDefaultShortWords[i];
    }
    return words;
}

std::string AmountNotation::Format(const ScalableCurrency& amount, ENumberNotation notation, char decimalSeparator) {
    if (notation == ENumberNotation::shortWords) return Format(amount, notation, decimalSeparator, ShortWords());
    return Format(amount, notation, decimalSeparator, {});
}

std::string AmountNotation::Format(const ScalableCurrency& amount, ENumberNotation notation, char decimalSeparator,
                                   const std::array<std::string, 4>& shortWords) {
    const ScalableCurrency value = ScalableCurrency::Normalize(amount);
    // Whole coins, the letters, and negative amounts (never shown by the game) keep the one form.
    if (notation == ENumberNotation::letters || value.order() == 0 || value.numeric() < 0.0f)
        return value.ToDisplayString(decimalSeparator);

    Rounded rounded = RoundThreeDigits(value.numeric());
    std::int64_t order = value.order();
    const bool carried = rounded.decimals == 0 && rounded.scaled >= 1000;  // 999.5K is 1M, 9.995e5 is 1e6
    if (notation == ENumberNotation::scientific) {
        // The three digits as d.dd times a power of ten.
        const std::int64_t power = order * 3 + (carried ? 3 : 2 - rounded.decimals);
        return WriteSignificant(carried ? 100 : rounded.scaled, 2, decimalSeparator) + "e" + std::to_string(power);
    }

    std::string suffix;
    if (carried) {
        rounded = {100, 2};
        ++order;
        if (order > static_cast<std::int64_t>(shortWords.size())) suffix = NextSuffix(value);
    } else if (order > static_cast<std::int64_t>(shortWords.size())) {
        suffix = value.alphabetic();
    }
    const std::string number = WriteSignificant(rounded.scaled, rounded.decimals, decimalSeparator);
    if (order <= static_cast<std::int64_t>(shortWords.size()))
        return ReplaceNumber(shortWords[static_cast<std::size_t>(order - 1)], number);
    return number + suffix;
}

void AmountNotation::Reset() {
    _current = ENumberNotation::letters;
    _wordSource = nullptr;
}

}  // namespace game
