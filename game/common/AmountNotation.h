#pragma once
// How amounts are written for the player. The player picks one of three notations in the
// settings window; the choice is saved under "number_notation" (0, 1 or 2):
//   - letters (the default): the amount's own text form, 1.07a, 2.3b, 12.35a;
//   - short words: 1.07K, 2.3M, 4.1B, 5.6T, then the letters from the fifth order on; three
//     significant digits, so 999.5K carries into 1M. The words are the interface language's
//     ("1,07 тыс." in Russian), looked up through a word source the interface installs;
//   - scientific: 1.07e3, 2.3e6, three significant digits.
// Below a thousand every notation shows the whole number. Only the display changes: amounts
// are saved in their one text form (ScalableCurrency::ToString) whatever the notation.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {
class KeyValueStore;
}  // namespace engine

namespace game {

class ScalableCurrency;

enum class ENumberNotation { letters = 0, shortWords = 1, scientific = 2 };

class AmountNotation {
public:
    static constexpr const char* _notationPrefName = "number_notation";
    static constexpr int kNotationCount = 3;
    // Localisation ids of the short words for a thousand, a million, a billion and a trillion:
    // each text is a pattern with "{0}" where the number goes ("{0}K", "{0} тыс.").
    static constexpr std::array<const char*, 4> kShortWordIds = {"number_thousand", "number_million",
                                                                "number_billion", "number_trillion"};
    // The patterns used when the word source has none (no table yet, a text without "{0}").
    static constexpr std::array<const char*, 4> kDefaultShortWords = {"{0}K", "{0}M", "{0}B", "{0}T"};

    using WordSource = std::function<std::string(std::string_view id)>;

    AmountNotation() = delete;

    static ENumberNotation current() { return _current; }
    // Changes the notation and raises OnNotationChanged (nothing happens for the current one).
    static void SetCurrent(ENumberNotation notation);
    // The saved choice (letters when there is none or it is no notation, which is logged).
    static void Load(const engine::KeyValueStore& store);
    // Saves `notation` and makes it current.
    static void Save(ENumberNotation notation, engine::KeyValueStore& store);
    // The next notation in the settings window's cycle: letters, short words, scientific, letters.
    static ENumberNotation Next(ENumberNotation notation);

    // Where the short words come from: the interface's localisation lookup. Empty: the defaults.
    static void SetWordSource(WordSource source);

    // Raised after the notation changed, so amounts on screen can be written again.
    static engine::Event<> OnNotationChanged;

    // `amount` in `notation` with `decimalSeparator`, the short words from the word source.
    static std::string Format(const ScalableCurrency& amount, ENumberNotation notation, char decimalSeparator);
    // The same with the given short-word patterns (thousand, million, billion, trillion).
    static std::string Format(const ScalableCurrency& amount, ENumberNotation notation, char decimalSeparator,
                              const std::array<std::string, 4>& shortWords);

    // Back to letters without a word source; for tests starting from a fresh process state.
    static void Reset();

private:
    static std::array<std::string, 4> ShortWords();

    static ENumberNotation _current;
    static WordSource _wordSource;
};

}  // namespace game
