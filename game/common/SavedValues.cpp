/*
 * Reads ints, floats, amounts and texts from a key-value store and passes on only values that meet
 * the caller's limits. Ints and floats go through one shared check each, which returns nothing on
 * rejection; the Read forms then put in the default, the TryRead forms leave that to the caller.
 * The fallback handed to the store doubles as a marker: a rejected int or text equal to it is not
 * logged.
 */
#include "game/common/SavedValues.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace game {
namespace {

constexpr std::string_view kTreatedAsMissing = "it is treated as missing";

// A rejected value in full precision, so that one just beyond a bound does not read as the
// bound; the bounds themselves as they were written.
std::string FloatText(float value, bool precise = true) {
    // Nine significant digits tell any two floats apart: the float just above 1000 shows as
    // 1000.00006, where %g would give 1000.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, precise ? "%.9g" : "%g", static_cast<double>(value));
    return buffer;
}

std::string UsingDefault(std::string_view shownDefault) { return "using the default " + std::string(shownDefault); }

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string SavedValues::Readable(std::string_view value) {
    std::size_t length = value.size();
    const bool cut = length > kMaxLoggedLength;
    if (cut) {
        // value[length] is the first byte left out. With a two-byte character at bytes 59 and 60,
        // byte 60 is a continuation byte, so the cut steps back to 59 and drops the whole
        // character.
        length = kMaxLoggedLength;
        // Not in the middle of a character: the log stays valid UTF-8.
        while (length > 0 && IsContinuationByte(value[length])) --length;
    }
    std::string out;
    out.reserve(length + 3);
    for (const char c : value.substr(0, length)) {
        const auto code = static_cast<unsigned char>(c);
        // Replaced byte for byte, so a saved line break cannot split the log line; bytes from 0x80
        // up pass through, which keeps UTF-8 characters whole.
        out.push_back(code < 0x20 || code == 0x7f ? '?' : c);
    }
    if (cut) out += "...";
    return out;
}

std::string SavedValues::QuotedText(std::string_view text) { return "\"" + Readable(text) + "\""; }

void SavedValues::WarnRejected(std::string_view key, std::string_view shownValue, std::string_view expected,
                               std::string_view outcome) {
    // Gives, for example: Saved "level" = -3 is not within 0 to 50; using the default 1. Only the
    // key is quoted and cut here, so callers pass a text value through QuotedText first.
    std::string line = "Saved ";
    line += QuotedText(key);
    line += " = ";
    line += shownValue;
    line += " is not ";
    line += expected;
    line += "; ";
    line += outcome;
    engine::Log::Warning(line);
}

// ---- numbers ----------------------------------------------------------------------------

namespace {

// The value when it is in range; else nothing, logged with `outcome`.
std::optional<int> CheckInt(const engine::KeyValueStore& store, std::string_view key, int fallback, int min, int max,
                            std::string_view outcome) {
    if (!store.HasKey(key)) return std::nullopt;
    const int value = store.GetInt(key, fallback);
    if (value >= min && value <= max) return value;
    // A value of another type reads as the fallback; the store has reported it already.
    if (value != fallback)
        SavedValues::WarnRejected(key, std::to_string(value),
                                  "within " + std::to_string(min) + " to " + std::to_string(max), outcome);
    return std::nullopt;
}

std::optional<float> CheckFloat(const engine::KeyValueStore& store, std::string_view key, float fallback, float min,
                                float max, std::string_view outcome) {
    if (!store.HasKey(key)) return std::nullopt;
    const float value = store.GetFloat(key, fallback);
    if (std::isfinite(value) && value >= min && value <= max) return value;
    // NaN equals nothing, itself included, so a saved NaN is logged, and with a NaN fallback every
    // rejected value is.
    if (!(value == fallback))
        SavedValues::WarnRejected(key, FloatText(value),
                                  "a finite number within " + FloatText(min, false) + " to " + FloatText(max, false),
                                  outcome);
    return std::nullopt;
}

}  // namespace

std::optional<int> SavedValues::TryReadInt(const engine::KeyValueStore& store, std::string_view key, int min, int max) {
    // A fallback outside the range, so that a value of another type (which reads as the fallback)
    // is not taken for a saved number; the whole int range has no such value.
    constexpr int kLowest = std::numeric_limits<int>::min();
    constexpr int kHighest = std::numeric_limits<int>::max();
    // A range of 0 to 50 gives -1; one open at the bottom and ending at 5 gives 6. Testing the
    // limits first keeps min - 1 and max + 1 from overflowing.
    const int fallback = min != kLowest ? min - 1 : (max != kHighest ? max + 1 : 0);
    return CheckInt(store, key, fallback, min, max, kTreatedAsMissing);
}

int SavedValues::ReadInt(const engine::KeyValueStore& store, std::string_view key, int defaultValue, int min, int max) {
    // The default is both the store's fallback and the replacement, and is returned even when it
    // lies outside min to max.
    return CheckInt(store, key, defaultValue, min, max, UsingDefault(std::to_string(defaultValue)))
        .value_or(defaultValue);
}

std::optional<float> SavedValues::TryReadFloat(const engine::KeyValueStore& store, std::string_view key, float min,
                                               float max) {
    // NaN fails the finite check whatever the range, so no usable number has to be given up as the
    // fallback.
    return CheckFloat(store, key, std::numeric_limits<float>::quiet_NaN(), min, max, kTreatedAsMissing);
}

float SavedValues::ReadFloat(const engine::KeyValueStore& store, std::string_view key, float defaultValue, float min,
                             float max) {
    return CheckFloat(store, key, defaultValue, min, max, UsingDefault(FloatText(defaultValue, false)))
        .value_or(defaultValue);
}

float SavedValues::ReadMultiplier(const engine::KeyValueStore& store, std::string_view key, float defaultValue,
                                  float limit) {
    // The default limit gives 0.001 to 1000. A limit between 0 and 1 would leave no valid value:
    // 0.5 asks for at least 2 and at most 0.5.
    return ReadFloat(store, key, defaultValue, 1.0f / limit, limit);
}

// ---- texts ------------------------------------------------------------------------------

std::optional<ScalableCurrency> SavedValues::TryReadAmount(const engine::KeyValueStore& store, std::string_view key,
                                                           bool positive) {
    if (!store.HasKey(key)) return std::nullopt;
    // A value of another type reads as empty text; the store has reported it.
    const std::string text = store.GetString(key);
    if (text.empty()) return std::nullopt;
    const std::optional<ScalableCurrency> amount = ScalableCurrency::TryParse(text);
    if (!amount) {
        WarnRejected(key, QuotedText(text), "an amount", kTreatedAsMissing);
        return std::nullopt;
    }
    // The text "-0" parses to plain zero, so it passes unless a positive amount is asked for.
    if (*amount < ScalableCurrency::zero || (positive && *amount == ScalableCurrency::zero)) {
        WarnRejected(key, QuotedText(text), positive ? "a positive amount" : "a non-negative amount",
                     kTreatedAsMissing);
        return std::nullopt;
    }
    return amount;
}

ScalableCurrency SavedValues::ReadAmount(const engine::KeyValueStore& store, std::string_view key,
                                         const ScalableCurrency& defaultValue, bool positive) {
    return TryReadAmount(store, key, positive).value_or(defaultValue);
}

std::string SavedValues::ReadText(const engine::KeyValueStore& store, std::string_view key,
                                  std::string_view defaultValue, const std::function<bool(std::string_view)>& accept,
                                  std::string_view expected) {
    if (!store.HasKey(key)) return std::string(defaultValue);
    std::string text = store.GetString(key, defaultValue);
    // Also run on the default when the store falls back to it; a default refused here is still
    // returned, without a warning. An empty accept throws std::bad_function_call.
    if (accept(text)) return text;
    if (text != defaultValue) WarnRejected(key, QuotedText(text), expected, UsingDefault(QuotedText(defaultValue)));
    return std::string(defaultValue);
}

}  // namespace game
