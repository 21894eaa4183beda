/*
 * Checks how an amount is turned into text under the three notations, and how the player's choice
 * of notation is kept. The table test passes notation, separator and words to Format directly, so
 * it needs no shared state. The other tests go through the process-wide choice, word source and
 * separator, which ToDisplayString reads, while ToString keeps one fixed form for saving. The
 * fixture restores the shared state after each test, so they can run in any order.
 */
#include "game/common/AmountNotation.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/store/MemoryKeyValueStore.h"
#include "game/common/ScalableCurrency.h"

namespace {

using game::AmountNotation;
using game::ENumberNotation;
using game::ScalableCurrency;

// One word per power of a thousand, from 1e3 to 1e12; {0} is where the number goes.
const std::array<std::string, 4> kEnglish = {"{0}K", "{0}M", "{0}B", "{0}T"};
const std::array<std::string, 4> kRussian = {"{0} тыс.", "{0} млн", "{0} млрд", "{0} трлн"};

// The notation and the word source are process-wide; every test leaves them as the app starts.
class AmountNotationTest : public ::testing::Test {
protected:
    // GoogleTest runs this after a failed check too, so a failing test cannot pass its notation or
    // its ',' on to the next one.
    void TearDown() override {
        AmountNotation::Reset();
        ScalableCurrency::SetDisplayDecimalSeparator('.');
    }
};

// One amount and the text expected for it in each notation.
struct Case {
    ScalableCurrency amount;
    const char* letters;
    const char* shortEn;
    const char* shortRu;  // with ',' as the decimal separator
    const char* scientific;
};

TEST_F(AmountNotationTest, TablesOfEveryNotation) {
    // The letters keep up to two decimals, the words and powers three significant digits: 12.345a
    // gives 12.35a, but 12.3K and 1.23e4. Trailing zeros go, so 1005 is 1a. Below a thousand the
    // fraction is cut, not rounded: 999.9 gives 999. Past the last word the letters return, as in
    // 7.25e. Each letter step is three powers of ten, so z is 1e78 and aa is 1e81.
    const Case cases[] = {
        {ScalableCurrency(0.0f), "0", "0", "0", "0"},
        {ScalableCurrency(999.9f), "999", "999", "999", "999"},
        {ScalableCurrency(1000.0f), "1a", "1K", "1 тыс.", "1e3"},
        {ScalableCurrency(1070.0f), "1.07a", "1.07K", "1,07 тыс.", "1.07e3"},
        {ScalableCurrency(1005.0f), "1a", "1K", "1 тыс.", "1e3"},
        {ScalableCurrency(12.345f, "a"), "12.35a", "12.3K", "12,3 тыс.", "1.23e4"},
        {ScalableCurrency(2.3f, "b"), "2.3b", "2.3M", "2,3 млн", "2.3e6"},
        {ScalableCurrency(4.1f, "c"), "4.1c", "4.1B", "4,1 млрд", "4.1e9"},
        {ScalableCurrency(5.6f, "d"), "5.6d", "5.6T", "5,6 трлн", "5.6e12"},
        {ScalableCurrency(7.25f, "e"), "7.25e", "7.25e", "7,25e", "7.25e15"},
        {ScalableCurrency(1.5f, "aa"), "1.5aa", "1.5aa", "1,5aa", "1.5e81"},
        // Three significant digits carry into the next word or power.
        {ScalableCurrency(999.5f, "a"), "999.5a", "1M", "1 млн", "1e6"},
        {ScalableCurrency(999.4f, "a"), "999.4a", "999K", "999 тыс.", "9.99e5"},
        {ScalableCurrency(9.996f, "a"), "10a", "10K", "10 тыс.", "1e4"},
        {ScalableCurrency(99.96f, "b"), "99.96b", "100M", "100 млн", "1e8"},
        {ScalableCurrency(999.7f, "d"), "999.7d", "1e", "1e", "1e15"},
        {ScalableCurrency(999.7f, "z"), "999.7z", "1aa", "1aa", "1e81"},
        {ScalableCurrency(1.05f, "a"), "1.05a", "1.05K", "1,05 тыс.", "1.05e3"},
    };
    for (const Case& c : cases) {
        // Names the failing row by its saved form, which does not depend on the notation under
        // test.
        SCOPED_TRACE(c.amount.ToString());
        EXPECT_EQ(AmountNotation::Format(c.amount, ENumberNotation::letters, '.', kEnglish), c.letters);
        EXPECT_EQ(AmountNotation::Format(c.amount, ENumberNotation::shortWords, '.', kEnglish), c.shortEn);
        EXPECT_EQ(AmountNotation::Format(c.amount, ENumberNotation::shortWords, ',', kRussian), c.shortRu);
        EXPECT_EQ(AmountNotation::Format(c.amount, ENumberNotation::scientific, '.', kEnglish), c.scientific);
    }
}

// Switches the shared notation and separator step by step, so each check relies on the settings
// made above it.
TEST_F(AmountNotationTest, DisplayFollowsTheChoiceWhileTheSavedFormStays) {
    const ScalableCurrency amount(1.07f, "a");
    EXPECT_EQ(amount.ToDisplayString(), "1.07a");

    // Knows only the first word and returns every other id unchanged, which is how a missing
    // translation looks to the formatter.
    AmountNotation::SetWordSource([](std::string_view id) {
        return id == AmountNotation::kShortWordIds[0] ? std::string("{0} тыс.") : std::string(id);
    });
    AmountNotation::SetCurrent(ENumberNotation::shortWords);
    ScalableCurrency::SetDisplayDecimalSeparator(',');
    EXPECT_EQ(amount.ToDisplayString(), "1,07 тыс.");
    // A word the table lacks falls back to the English one instead of showing its id.
    EXPECT_EQ(ScalableCurrency(2.5f, "b").ToDisplayString(), "2,5M");
    AmountNotation::SetCurrent(ENumberNotation::scientific);
    EXPECT_EQ(amount.ToDisplayString(), "1,07e3");

    // The ',' set above is still in force here, yet ToString must write '.' and letters, or Parse
    // could not read the save back under another setting.
    for (ENumberNotation notation : {ENumberNotation::shortWords, ENumberNotation::scientific}) {
        AmountNotation::SetCurrent(notation);
        EXPECT_EQ(amount.ToString(), "1.07a");
        EXPECT_EQ(ScalableCurrency::Parse(amount.ToString()), amount);
    }
}

TEST_F(AmountNotationTest, ChoiceIsSavedCycledAndCheckedWhenRead) {
    engine::MemoryKeyValueStore store;
    int changes = 0;
    auto sub = AmountNotation::OnNotationChanged.Connect([&changes] { ++changes; });

    // An empty store gives the letters, which are already current, so no change is announced.
    AmountNotation::Load(store);
    EXPECT_EQ(AmountNotation::current(), ENumberNotation::letters);
    EXPECT_EQ(changes, 0);

    // Next gives the words after the letters; Save must store them as 1, make them current and
    // announce the change once.
    AmountNotation::Save(AmountNotation::Next(AmountNotation::current()), store);
    EXPECT_EQ(store.GetInt(AmountNotation::_notationPrefName), 1);
    EXPECT_EQ(AmountNotation::current(), ENumberNotation::shortWords);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(AmountNotation::Next(ENumberNotation::shortWords), ENumberNotation::scientific);
    EXPECT_EQ(AmountNotation::Next(ENumberNotation::scientific), ENumberNotation::letters);

    // Drops the choice held in memory, so the words seen after Load can only come from the store.
    AmountNotation::Reset();
    AmountNotation::Load(store);
    EXPECT_EQ(AmountNotation::current(), ENumberNotation::shortWords);

    // A number the game never writes falls back to the letters.
    store.SetInt(AmountNotation::_notationPrefName, 7);
    AmountNotation::Load(store);
    EXPECT_EQ(AmountNotation::current(), ENumberNotation::letters);
}

}  // namespace
