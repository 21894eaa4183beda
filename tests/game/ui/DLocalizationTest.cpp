/*
 * Checks how a localization table is read from JSON: a valid table keeps its order and can be
 * mapped by id, a missing translation is logged, and malformed input raises a ResourceError. The
 * JSON is written inline, and the path handed to FromJson is looked for in the messages. The
 * faulty inputs are rows of one table, run through a single parameterised test.
 */
#include "game/ui/DLocalization.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"

using game::DLocalization;

namespace {

const std::string kPath = "Configs/Localization/Localization";

// Returns the message of the ResourceError that FromJson throws. The text must be well-formed
// JSON, because a parse error is another exception type and would escape this catch.
std::string ErrorOf(const std::string& jsonText) {
    try {
        DLocalization::FromJson(nlohmann::json::parse(jsonText), kPath);
    } catch (const engine::ResourceError& error) {
        return error.what();
    }
    // ADD_FAILURE is used because the ASSERT macros need a function that returns void. The failure
    // is recorded and the calling test goes on.
    ADD_FAILURE() << "no ResourceError for " << jsonText;
    return {};
}

TEST(DLocalizationTest, ReadsItemsInOrderAndMapsThemById) {
    const auto table = DLocalization::FromJson(nlohmann::json::parse(R"({ "items": [
        { "id": "level", "localizations": ["Level", "Уровень"] },
        { "id": "max", "localizations": ["Max", "Макс"] } ] })"),
                                               kPath);
    // Stops the test before the indexing below if the table has another size.
    ASSERT_EQ(table.items.size(), 2u);
    EXPECT_EQ(table.items[0].id, "level");
    EXPECT_EQ(table.items[1].localizations, (std::vector<std::string>{"Max", "Макс"}));
    // Texts are found by position: 0 is English and 1 is Russian.
    const auto map = table.ToMap();
    EXPECT_EQ(map.at("level").at(1), "Уровень");
}

TEST(DLocalizationTest, AnEmptyOrNewTableHasNoItems) {
    // A missing list is as valid as an empty one.
    EXPECT_TRUE(DLocalization::FromJson(nlohmann::json::parse("{}"), kPath).items.empty());
    EXPECT_TRUE(DLocalization::FromJson(nlohmann::json::parse(R"({"items": []})"), kPath).items.empty());
}

TEST(DLocalizationTest, ATextMissingForALanguageIsKeptAndReported) {
    // The capture must exist before FromJson runs, since the message is logged during the read.
    engine::LogCapture log;
    const auto table = DLocalization::FromJson(
        nlohmann::json::parse(R"({"items": [{ "id": "half", "localizations": ["Only English"] }]})"), kPath);
    ASSERT_EQ(table.items.size(), 1u);
    // One text fills position 0 only, so the report names `ru`, the language at position 1.
    EXPECT_TRUE(log.Contains(kPath + ": 'half' has no ru text"));
}

// One faulty input and the part of the error message it must produce.
struct BadTable {
    const char* json;
    const char* message;
};

class DLocalizationErrorTest : public ::testing::TestWithParam<BadTable> {};

TEST_P(DLocalizationErrorTest, NamesTheFileAndTheField) {
    const std::string error = ErrorOf(GetParam().json);
    // Path and fault are searched for separately, so the wording between them is free to change.
    EXPECT_NE(error.find(kPath), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Indexes in the messages count from zero, so the second 'a' is reported at items[1].id. The
// misspelt 'itens' has to be an error of its own: a table without 'items' is valid, and the typo
// would otherwise read as an empty table.
INSTANTIATE_TEST_SUITE_P(
    Faults, DLocalizationErrorTest,
    ::testing::Values(
        BadTable{R"({"items": [{"id": "a", "localizations": ["A", "А"]}, {"id": "a", "localizations": ["B", "Б"]}]})",
                 "field 'items[1].id': the id 'a' is listed twice"},
        BadTable{R"([])", "expected an object with the field 'items', got []"},
        BadTable{R"({"items": {}})", "field 'items': expected a list, got {}"},
        BadTable{R"({"itens": []})", "field 'itens': unknown field"},
        BadTable{R"({"items": ["level"]})",
                 "field 'items[0]': expected an object with 'id' and 'localizations', got \"level\""},
        BadTable{R"({"items": [{"localizations": ["A", "А"]}]})", "field 'items[0].id': missing"},
        BadTable{R"({"items": [{"id": "", "localizations": ["A", "А"]}]})",
                 "field 'items[0].id': expected a non-empty text, got \"\""},
        BadTable{R"({"items": [{"id": 3, "localizations": ["A", "А"]}]})",
                 "field 'items[0].id': expected a text, got 3"},
        BadTable{R"({"items": [{"id": "a"}]})", "field 'items[0].localizations': missing"},
        BadTable{R"({"items": [{"id": "a", "localizations": "A"}]})",
                 "field 'items[0].localizations': expected a list of texts, got \"A\""},
        BadTable{R"({"items": [{"id": "a", "localizations": ["A", 5]}]})",
                 "field 'items[0].localizations[1]': expected a text, got 5"},
        BadTable{R"({"items": [{"id": "a", "localizations": ["A", "А"], "text": "x"}]})",
                 "field 'items[0].text': unknown field"}));

}  // namespace
