#pragma once
// Checked reads of saved values. A save may hold anything: a file edited by hand, a value
// written by another build, a damaged sector. Every saved value is read through these against
// the range the game itself can write; a value outside it is logged as a warning naming the
// key and the value (cut to a readable length) and is replaced by the default, which the game
// then writes back with its next save. A missing key gives the default silently, and a value
// stored with another type is reported by the store itself and gives the default too.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/common/ScalableCurrency.h"

namespace engine {
class KeyValueStore;
}  // namespace engine

namespace game {

class SavedValues {
public:
    // The longest piece of a saved value quoted in a log line; a longer one ends in "...".
    static constexpr std::size_t kMaxLoggedLength = 60;
    // Boost products (speeds, production times, prices) stay within [1 / limit, limit] unless
    // the caller knows of a wider range: a few dozen upgrades of 0.8 or 1.5 each stay far inside.
    static constexpr float kMultiplierLimit = 1000.0f;

    // `value` fit for one log line: at most kMaxLoggedLength bytes (never half a UTF-8
    // character), control characters shown as '?', and "..." when something was cut.
    static std::string Readable(std::string_view value);

    // The int under `key` within [min, max]; nothing when the key is missing or the value is
    // outside (logged).
    static std::optional<int> TryReadInt(const engine::KeyValueStore& store, std::string_view key, int min, int max);
    static int ReadInt(const engine::KeyValueStore& store, std::string_view key, int defaultValue, int min, int max);

    // The float under `key`, finite and within [min, max]; nothing when the key is missing or
    // the value is NaN, infinite or outside (logged).
    static std::optional<float> TryReadFloat(const engine::KeyValueStore& store, std::string_view key, float min,
                                             float max);
    static float ReadFloat(const engine::KeyValueStore& store, std::string_view key, float defaultValue, float min,
                           float max);
    // A product of boosts: finite and within [1 / limit, limit], so never zero or negative.
    static float ReadMultiplier(const engine::KeyValueStore& store, std::string_view key, float defaultValue,
                                float limit = kMultiplierLimit);

    // An amount saved in its text form (balances, prices, incomes). Nothing when the key is
    // missing or the text empty; nothing, logged, for text that is no amount, a negative amount,
    // or zero when `positive` is asked for (a price or an income the game never lets drop to 0).
    static std::optional<ScalableCurrency> TryReadAmount(const engine::KeyValueStore& store, std::string_view key,
                                                         bool positive = false);
    static ScalableCurrency ReadAmount(const engine::KeyValueStore& store, std::string_view key,
                                       const ScalableCurrency& defaultValue, bool positive = false);

    // The text under `key` when `accept` takes it; else `defaultValue`, logged with `expected`
    // saying what a valid value is ("a restaurant scene").
    static std::string ReadText(const engine::KeyValueStore& store, std::string_view key, std::string_view defaultValue,
                                const std::function<bool(std::string_view)>& accept, std::string_view expected);

    // The warning for a rejected value, for checks the readers above cannot make (a value that
    // must agree with others): Saved "key" = value is not <expected>; <outcome>.
    static void WarnRejected(std::string_view key, std::string_view shownValue, std::string_view expected,
                             std::string_view outcome);
    // A text value as WarnRejected shows it: quoted and cut.
    static std::string QuotedText(std::string_view text);
};

}  // namespace game
