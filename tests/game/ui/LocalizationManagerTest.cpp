/*
 * Checks how the game picks, saves and announces its language, and what a text lookup gives in it.
 * The language, the table of texts and the change event are static, so the shared fixture resets
 * them around every test, while the store with the saved choice is a plain member. A language
 * enters through LoadLocalization, which weighs the saved choice against the device, or through
 * SetLocalization, which saves it and raises the event. It shows again in currLocalization, in
 * GetLocalized and in the elements that subscribed to the event.
 */
#include "game/ui/LocalizationManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DeviceLocale.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "game/ui/ILocalizable.h"
#include "tests/game/ui/LocalizationTestSupport.h"

using game::ELocalization;
using game::LocalizationManager;

namespace {

class LocalizationManagerTest : public localization_test::LocalizationFixture {
protected:
    // gtest builds a new fixture object for each test, so the store starts without a saved
    // language and a HasKey check sees just what the test itself wrote.
    engine::MemoryKeyValueStore store;
};

// Counts matches that do not overlap, as the search resumes behind the last match. The needle must
// not be empty: the position would then stay where it is and the loop would not end.
std::size_t Occurrences(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
    return n;
}

// An element that notes its Localize calls in a shared journal.
class Element : public game::ILocalizable {
public:
    Element(std::string name, std::vector<std::string>& journal) : _name(std::move(name)), _journal(journal) {}
    // The entry holds the text looked up during the call, so "window:Привет" also proves that the
    // new language was already current when the event was raised.
    void Localize() override { _journal.push_back(_name + ":" + LocalizationManager::GetLocalized("hello")); }

private:
    std::string _name;
    // Held by reference, so the journal has to outlive the element; the tests declare it before
    // their elements.
    std::vector<std::string>& _journal;
};

struct DeviceCase {
    const char* deviceLanguage;
    ELocalization expected;
};

class FirstLaunchLanguageTest : public LocalizationManagerTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(FirstLaunchLanguageTest, FollowsTheDeviceAndWritesNothing) {
    LocalizationManager::LoadLocalization(store, engine::DeviceLocale(GetParam().deviceLanguage, '.'));
    EXPECT_EQ(LocalizationManager::currLocalization(), GetParam().expected);
    EXPECT_EQ(LocalizationManager::DefaultForDeviceLanguage(GetParam().deviceLanguage), GetParam().expected);
    // A language taken from the device is not saved, so the next launch follows the device again
    // until the player makes a choice.
    EXPECT_FALSE(store.HasKey("localization"));
}

// Of these codes "ru" and "be" lead to Russian; "de", "uk" and an empty code lead to English.
INSTANTIATE_TEST_SUITE_P(DeviceLanguages, FirstLaunchLanguageTest,
                         ::testing::Values(DeviceCase{"ru", ELocalization::ru}, DeviceCase{"be", ELocalization::ru},
                                           DeviceCase{"en", ELocalization::en}, DeviceCase{"de", ELocalization::en},
                                           DeviceCase{"uk", ELocalization::en}, DeviceCase{"", ELocalization::en}));

TEST_F(LocalizationManagerTest, SavedChoiceWinsOverTheDevice) {
    // The choice is saved as the number of the language, 0 for en and 1 for ru. In both halves the
    // device speaks the other language, so the result can come from nowhere but the store.
    store.SetInt("localization", 0);
    LocalizationManager::LoadLocalization(store, engine::DeviceLocale("ru", ','));
    EXPECT_EQ(LocalizationManager::currLocalization(), ELocalization::en);

    store.SetInt("localization", 1);
    LocalizationManager::LoadLocalization(store, engine::DeviceLocale("en", '.'));
    EXPECT_EQ(LocalizationManager::currLocalization(), ELocalization::ru);
}

TEST_F(LocalizationManagerTest, UnreadableSavedChoiceFallsBackToTheDeviceWithAWarning) {
    engine::LogCapture log;
    // 7 is the number of no language. The device is Russian because a reset leaves English
    // current, so ru here proves that the device was asked.
    store.SetInt("localization", 7);
    LocalizationManager::LoadLocalization(store, engine::DeviceLocale("ru", ','));
    EXPECT_EQ(LocalizationManager::currLocalization(), ELocalization::ru);
    EXPECT_TRUE(log.Contains("\"localization\" = 7")) << log.Text();
    EXPECT_EQ(store.GetInt("localization"), 7);  // left for the player's next choice to replace

    // Now the key holds a string instead of a number. The device changes to English so that the ru
    // left by the previous load cannot pass for the result.
    store.SetString("localization", "ru");
    LocalizationManager::LoadLocalization(store, engine::DeviceLocale("en", '.'));
    EXPECT_EQ(LocalizationManager::currLocalization(), ELocalization::en);
}

TEST_F(LocalizationManagerTest, SettingTheLanguageSavesAndNotifiesOnlyOnChange) {
    int raised = 0;
    // Kept in a variable because the same delegate is handed to -= at the end of the test.
    auto count = engine::Delegate<>::FromCallable([&] { ++raised; });
    LocalizationManager::OnLocalizationChanged += count;

    LocalizationManager::SetLocalization(ELocalization::en, store);  // already current
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(store.HasKey("localization"));

    LocalizationManager::SetLocalization(ELocalization::ru, store);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(LocalizationManager::currLocalization(), ELocalization::ru);
    // With -1 as the default, a missing key cannot be taken for a saved language; this matters
    // most for English, which is saved as 0.
    EXPECT_EQ(store.GetInt("localization", -1), 1);

    LocalizationManager::SetLocalization(ELocalization::ru, store);
    EXPECT_EQ(raised, 1);

    LocalizationManager::SetLocalization(ELocalization::en, store);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(store.GetInt("localization", -1), 0);
    LocalizationManager::OnLocalizationChanged -= count;
}

TEST_F(LocalizationManagerTest, ALanguageOutsideTheEnumerationIsIgnored) {
    engine::LogCapture log;
    int raised = 0;
    auto count = engine::Delegate<>::FromCallable([&] { ++raised; });
    LocalizationManager::OnLocalizationChanged += count;
    // The languages are numbered 0 and 1, so 2 is the first value past the end. It must leave the
    // language, the store and the subscribers untouched.
    LocalizationManager::SetLocalization(static_cast<ELocalization>(2), store);
    EXPECT_EQ(LocalizationManager::currLocalization(), ELocalization::en);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(store.HasKey("localization"));
    EXPECT_TRUE(log.Contains("2 is no language"));
    LocalizationManager::OnLocalizationChanged -= count;
}

TEST_F(LocalizationManagerTest, LooksTextsUpInTheCurrentLanguage) {
    LocalizationManager::SetLocalizations(SmallTable());
    EXPECT_EQ(LocalizationManager::GetLocalized("hello"), "Hello");
    LocalizationManager::SetLocalization(ELocalization::ru, store);
    EXPECT_EQ(LocalizationManager::GetLocalized("hello"), "Привет");
    EXPECT_EQ(LocalizationManager::GetLocalized("level"), "Уровень");
}

TEST_F(LocalizationManagerTest, AMissingTextShowsTheIdAndWarnsOncePerIdAndLanguage) {
    LocalizationManager::SetLocalizations(SmallTable());
    engine::LogCapture log;

    EXPECT_EQ(LocalizationManager::GetLocalized("no_such_id"), "no_such_id");
    EXPECT_EQ(LocalizationManager::GetLocalized("no_such_id"), "no_such_id");
    // Two lookups of the same id leave one warning, so a text that is looked up again and again
    // does not flood the log.
    EXPECT_EQ(Occurrences(log.Text(), "'no_such_id'"), 1u);

    // The row of this id holds a single text, so there is something at the place of English and
    // nothing at the place of Russian.
    EXPECT_EQ(LocalizationManager::GetLocalized("only_en"), "English only");
    LocalizationManager::SetLocalization(ELocalization::ru, store);
    EXPECT_EQ(LocalizationManager::GetLocalized("only_en"), "only_en");  // no fallback to English
    EXPECT_TRUE(log.Contains("no ru text for 'only_en'"));
    EXPECT_EQ(LocalizationManager::GetLocalized("no_such_id"), "no_such_id");
    EXPECT_EQ(Occurrences(log.Text(), "'no_such_id'"), 2u);  // once more, for Russian
}

TEST_F(LocalizationManagerTest, LookupsBeforeTheTableIsLoadedShowTheId) {
    engine::LogCapture log;
    // After a reset there is no table at all, which is a different state from a table that lacks
    // the id and has its own warning.
    EXPECT_FALSE(LocalizationManager::localizations().has_value());
    EXPECT_EQ(LocalizationManager::GetLocalized("hello"), "hello");
    EXPECT_TRUE(log.Contains("no table is loaded"));

    // The id resolves once the table is there, so the earlier miss has not been remembered as the
    // answer.
    LocalizationManager::SetLocalizations(SmallTable());
    EXPECT_EQ(LocalizationManager::GetLocalized("hello"), "Hello");
}

TEST_F(LocalizationManagerTest, ALanguageChangeRelabelsEverySubscribedElementInSubscriptionOrder) {
    LocalizationManager::SetLocalizations(SmallTable());
    std::vector<std::string> journal;
    Element window("window", journal), bubble("bubble", journal), card("card", journal);
    window.InitializeOnStart();
    bubble.InitializeOnStart();
    card.InitializeOnStart();

    LocalizationManager::SetLocalization(ELocalization::ru, store);
    EXPECT_EQ(journal, (std::vector<std::string>{"window:Привет", "bubble:Привет", "card:Привет"}));

    journal.clear();
    // The element in the middle leaves, which shows that removal takes out the right subscriber
    // and keeps the order of the others.
    bubble.FinalizeOnDestroy();
    LocalizationManager::SetLocalization(ELocalization::en, store);
    EXPECT_EQ(journal, (std::vector<std::string>{"window:Hello", "card:Hello"}));

    window.FinalizeOnDestroy();
    card.FinalizeOnDestroy();
    EXPECT_TRUE(LocalizationManager::OnLocalizationChanged.Empty());
}

TEST_F(LocalizationManagerTest, AnElementGoneWithoutFinalisingIsNoLongerCalled) {
    LocalizationManager::SetLocalizations(SmallTable());
    std::vector<std::string> journal;
    Element kept("kept", journal);
    kept.InitializeOnStart();
    {
        // The inner block destroys this element while it is still subscribed. The change below
        // must pass it by and reach only the one that is left.
        Element gone("gone", journal);
        gone.InitializeOnStart();
    }
    LocalizationManager::SetLocalization(ELocalization::ru, store);
    EXPECT_EQ(journal, (std::vector<std::string>{"kept:Привет"}));
    kept.FinalizeOnDestroy();
    kept.FinalizeOnDestroy();  // a second finalise removes nothing else
    // Empty also means that the destroyed element has left no entry behind in the event.
    EXPECT_TRUE(LocalizationManager::OnLocalizationChanged.Empty());
}

}  // namespace
