// The shipped table must hold a text in every language for each id the game looks up. The ids
// are collected from the game's sources and data by the convention in LocalizationIdScanner.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/resources/ResourceStore.h"
#include "game/common/EResourceType.h"
#include "game/ui/DLocalization.h"
#include "game/ui/ELocalization.h"
#include "tests/game/ui/LocalizationIdScanner.h"

using localization_test::FoundId;
using localization_test::MissingTexts;
using localization_test::ScanJson;
using localization_test::ScanSource;

namespace {

// Path below the assets folder without the extension. LoadAsset takes it like this; ScanRepository
// adds "assets/" and ".json" to it to leave the table itself out of the scan.
constexpr const char* kTablePath = "Configs/Localization/Localization";

// The folder that holds the assets folder; the scan expects "game" beside it.
std::filesystem::path RepositoryRoot() { return engine::ResourceStore::DefaultRoot().parent_path(); }

// Taken from the enum, so a new resource type needs its "resource_" text in the table without any
// change here.
std::vector<std::string> ItemNames() {
    std::vector<std::string> names;
    for (game::EResourceType type : game::kAllResourceTypes) names.emplace_back(game::ToString(type));
    return names;
}

// Loaded on first use and then shared by the tests of this process. The map is returned by value
// from the lambda, so it does not depend on the store, which is gone afterwards.
const game::LocalizationManager::Table& ShippedTable() {
    static const game::LocalizationManager::Table table = [] {
        engine::ResourceStore store(engine::ResourceStore::DefaultRoot());
        return store.LoadAsset<game::DLocalization>(kTablePath)->ToMap();
    }();
    return table;
}

// Keeps order and duplicates, so the comparisons in the tests also fix the order in which ids are
// reported.
std::vector<std::string> IdsOf(const std::vector<FoundId>& found) {
    std::vector<std::string> ids;
    for (const FoundId& f : found) ids.push_back(f.id);
    return ids;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

// Declarations written the way the game's views write their ids.
constexpr const char* kSampleSource = R"src(
class FactoryHandlerUIProvider {
    static constexpr const char* _levelLocalizationKey = "level";
    static constexpr const char* _resourceLocalizationKeyPrefix = "resource_";
    static constexpr std::string_view _secondsLocalizationKey{"seconds_shortened"};
    static constexpr const char* _maxLocalizationKey = "max";
    // GetLocalized("commented_out") is not an id
    /* nor is _oldLocalizationId = "gone"; */
    void Localize() {
        Show(GetLocalized(_levelLocalizationKey));            // through the constant: found above
        Show(GetLocalized( "offline_revenue_window_time" ));
        if (id == _maxLocalizationKey) return;                 // a comparison declares nothing
        const char* url = "http://example.com/GetLocalized(\"not_an_id\")";
    }
};
static constexpr std::array<const char*, 2> kWindowLocalizationIds = {"version_text",
                                                                      "privacy_policy"};
static constexpr const char* _versionTextId = "version_text";
)src";

TEST(LocalizationIdScannerTest, FindsIdsInCodeByTheConvention) {
    const auto found = ScanSource(kSampleSource, "game/ui/Sample.cpp", {"coffee", "hotDog"});
    // Grouped by rule: the direct call first although it stands below the constants, then the
    // constants in source order, then the prefix joined with both item names. version_text appears
    // twice because two constants hold it. The commented-out ids, the comparison and the text
    // inside the web address give nothing.
    const std::vector<std::string> expected = {"offline_revenue_window_time",
                                               "level",
                                               "seconds_shortened",
                                               "max",
                                               "version_text",
                                               "privacy_policy",
                                               "version_text",
                                               "resource_coffee",
                                               "resource_hotDog"};
    EXPECT_EQ(IdsOf(found), expected);
    EXPECT_EQ(found.front().where, "game/ui/Sample.cpp:11");
}

TEST(LocalizationIdScannerTest, FindsIdsInScenesAndTables) {
    const auto scene = nlohmann::json::parse(R"({ "scene": "Level 0", "objects": [
        { "id": 1, "name": "Title", "components": [
            { "type": "SimpleLocalizable", "fields": { "_id": "settings_window_title", "_text": { "ref": 1 } } },
            { "type": "SimpleLocalizable", "fields": { "_id": "" } },
            { "type": "Recorder", "fields": { "_id": "not_localised" } } ] },
        { "id": 2, "name": "Settings", "components": [ { "type": "LevelSettingsProvider", "fields": {
            "_levelSettings": { "_restaurantName": "corner_bistro", "_nextRestaurantName": "" } } } ] } ] })");
    // The empty "_id", the Recorder's "_id" and the empty "_nextRestaurantName" are all left out.
    EXPECT_EQ(IdsOf(ScanJson(scene, "assets/scenes/Level 0.json")),
              (std::vector<std::string>{"settings_window_title", "corner_bistro"}));

    const auto tables = nlohmann::json::parse(R"({ "items": [
        { "id": "chef_speed", "titleId": "affector_chefs_speed_title", "bodyId": "affector_chefs_speed_body" },
        { "id": "tip", "descriptionLocalizationId": "persistent_booster_tip_description" } ] })");
    const auto found = ScanJson(tables, "assets/Configs/Affectors/Affectors.json");
    // bodyId comes first although the JSON lists titleId before it, because the parsed object
    // keeps its keys sorted.
    EXPECT_EQ(IdsOf(found), (std::vector<std::string>{"affector_chefs_speed_body", "affector_chefs_speed_title",
                                                      "persistent_booster_tip_description"}));
    EXPECT_EQ(found.front().where, "assets/Configs/Affectors/Affectors.json: items[0].bodyId");
}

// Covers the three ways a text can be missing: the entry is too short, its text is empty, or the
// id is unknown. The unknown id is reported once for each language, the complete one not at all.
TEST(LocalizationIdScannerTest, ReportsEveryLanguageAnIdLacks) {
    const game::LocalizationManager::Table table = {
        {"complete", {"Done", "Готово"}}, {"no_russian", {"English"}}, {"empty_russian", {"English", ""}}};
    const std::vector<FoundId> used = {
        {"complete", "a.cpp:1"}, {"no_russian", "b.cpp:2"}, {"empty_russian", "c.json: x"}, {"absent", "d.cpp:4"}};
    EXPECT_EQ(MissingTexts(table, used), (std::vector<std::string>{
                                             "'no_russian' (used at b.cpp:2) has no ru text",
                                             "'empty_russian' (used at c.json: x) has no ru text",
                                             "'absent' (used at d.cpp:4) has no en text",
                                             "'absent' (used at d.cpp:4) has no ru text",
                                         }));
}

TEST(LocalizationTableTest, EveryIdUsedByTheGameHasATextInEveryLanguage) {
    const auto found = localization_test::ScanRepository(RepositoryRoot(), kTablePath, ItemNames());
    // The language names of ELocalization.h are always among them: the scan did reach the code.
    const auto ids = IdsOf(found);
    // Without this check a scan that found nothing would also find no problems, and the test would
    // pass for the wrong reason.
    for (std::string_view language : game::kLanguageLocalizationIds)
        EXPECT_NE(std::find(ids.begin(), ids.end(), language), ids.end()) << language;
    const auto problems = MissingTexts(ShippedTable(), found);
    EXPECT_TRUE(problems.empty()) << "Missing localisation texts:\n" << Lines(problems);
}

// Looks up the ids of the sample source in the shipped table, with the real item names behind the
// prefix. The ids in the sample therefore have to be real ones: an invented id added there for the
// scanner test would fail here.
TEST(LocalizationTableTest, TheViewsConstantsAreCovered) {
    const auto problems = MissingTexts(ShippedTable(), ScanSource(kSampleSource, "sample", ItemNames()));
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

TEST(LocalizationTableTest, EveryEntryHasOneCleanTextPerLanguageWithTheSameTags) {
    // A tag is a name of letters and underscores in braces.
    static const std::regex tag(R"re(\{[A-Za-z_]+\})re");
    auto tagsOf = [](const std::string& text) {
        // A multiset ignores the order of the tags, which may differ between languages, but counts
        // them: a tag used twice in one text must appear twice in the other.
        std::multiset<std::string> tags;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it)
            tags.insert(it->str());
        return tags;
    };
    // The loop below checks nothing on an empty table, so that case has to fail here.
    ASSERT_FALSE(ShippedTable().empty());
    for (const auto& [id, texts] : ShippedTable()) {
        // Stops the test when the count is wrong, because texts[0] and texts[1] are read below
        // without another check.
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(game::kLocalizationCount)) << id;
        for (const std::string& text : texts) {
            EXPECT_FALSE(text.empty()) << id;
            EXPECT_EQ(text.find_first_of("\t\n"), std::string::npos) << id;
            // The emptiness test is repeated because the EXPECT above does not stop the test, and
            // front() and back() need at least one character.
            EXPECT_FALSE(!text.empty() && (text.front() == ' ' || text.back() == ' ')) << id << ": '" << text << "'";
        }
        EXPECT_EQ(tagsOf(texts[0]), tagsOf(texts[1])) << id << ": the languages use different tags";
    }
}

}  // namespace
