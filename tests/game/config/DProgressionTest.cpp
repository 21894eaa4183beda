/*
 * Checks that a DProgression table keeps its rows in order, whether they come from an authored
 * asset, from JSON built in code or from Initialize. A row that lacks a field is expected to fail
 * the load with the row's index in the message.
 */
#include "game/config/DProgression.h"

#include <gtest/gtest.h>

#include "ConfigTestData.h"
#include "engine/resources/ResourceStore.h"

namespace game {
namespace {

TEST(DProgressionTest, AuthoredTableReadsRowsInOrder) {
    engine::ResourceStore resources(config_test::DataRoot());
    const auto table = resources.LoadAsset<DProgression>("Configs/Progressions/FP_coffee");
    ASSERT_EQ(table->steps().size(), 3u);
    EXPECT_EQ(table->steps()[2].step, 3);
    EXPECT_EQ(table->steps()[2].income, 6.6f);
    EXPECT_EQ(table->steps()[2].upgradePrice, 14.4f);
    EXPECT_EQ(table->steps()[2].productionTime, 2.4f);
}

TEST(DProgressionTest, InitializeReplacesTheWholeTable) {
    DProgression table = DProgression::FromJson(
        {{"_steps", {{{"step", 1}, {"income", 1}, {"upgradePrice", 2}, {"productionTime", 3}}}}}, "FP_x");
    // The values of each row are step, income, upgrade price and production time. The table
    // already holds one row, so appending instead of replacing would give three.
    table.Initialize({{4, 5.0f, 6.0f, 7.0f}, {5, 6.0f, 7.0f, 8.0f}});
    ASSERT_EQ(table.steps().size(), 2u);
    EXPECT_EQ(table.steps()[0].step, 4);
    EXPECT_EQ(table.steps()[1].productionTime, 8.0f);
}

TEST(DProgressionTest, ARowWithoutAFieldNamesIt) {
    // Only the second row lacks its income. The message counts from zero, so the row with step 2
    // is named as _steps[1].
    const nlohmann::json json = {{"_steps",
                                  {{{"step", 1}, {"income", 1}, {"upgradePrice", 2}, {"productionTime", 3}},
                                   {{"step", 2}, {"upgradePrice", 2}, {"productionTime", 3}}}}};
    try {
        DProgression::FromJson(json, "Configs/Progressions/FP_soda");
        FAIL() << "no error";
    } catch (const engine::ResourceError& error) {
        EXPECT_STREQ(error.what(), "Configs/Progressions/FP_soda: field '_steps[1].income': missing");
    }
}

}  // namespace
}  // namespace game
