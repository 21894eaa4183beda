/*
 * Checks how a JSON object becomes a DConfig and how ConfigSetter serves the game's own main
 * config. One set of expected values is applied both to an empty record and to the config under
 * the default resource root, so the built-in defaults and that asset have to agree. Bad input and
 * a missing asset are both expected as engine::ResourceError, with the asset named in the text.
 */
#include "game/config/DConfig.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "ConfigTestData.h"
#include "engine/resources/ResourceStore.h"
#include "game/config/ConfigSetter.h"

namespace game {
namespace {

void ExpectDefaults(const DConfig& c) {
    EXPECT_EQ(c.pathToResourceSprites(), "Sprites/ResourceIcons");
    EXPECT_EQ(c.pathToRestaurantSprites(), "Sprites/Restaurants");
    EXPECT_EQ(c.pathToPersistentBoosterSprites(), "Sprites/PersistentBoostersIcons");
    EXPECT_EQ(c.pathToProgressionConfigs(), "Configs/Progressions");
    EXPECT_EQ(c.progressionSheetPrefix(), "FP");
    EXPECT_EQ(c.pathToLocalization(), "Configs/Localization");
    EXPECT_EQ(c.localizationAssetName(), "Localization");
    EXPECT_EQ(c.pathToAffectors(), "Configs/Affectors");
    EXPECT_EQ(c.affectorsAssetName(), "Affectors");
    EXPECT_EQ(c.pathToPersistentBoosters(), "Configs/PersistentBoosters");
    EXPECT_EQ(c.persistentBoostersAssetName(), "PersistentBoosters");
}

TEST(DConfigTest, FieldsLeftOutTakeTheDefaults) {
    ExpectDefaults(DConfig::FromJson(nlohmann::json::object(), "MainConfig/Config"));
    // One given field must not disturb its neighbours: the folder is overridden while the asset
    // name beside it keeps its default.
    const DConfig custom = DConfig::FromJson({{"_pathToAffectors", "Tables/Upgrades"}}, "MainConfig/Config");
    EXPECT_EQ(custom.pathToAffectors(), "Tables/Upgrades");
    EXPECT_EQ(custom.affectorsAssetName(), "Affectors");
}

TEST(DConfigTest, MalformedFieldsNameFileAndField) {
    // The whole message is compared, so rewording an error breaks this test. The second key
    // differs from the real one by a single letter; ignoring it would leave the default path in
    // force without notice.
    const std::pair<nlohmann::json, const char*> cases[] = {
        {{{"_pathToLocalization", 3}}, "MainConfig/Config: field '_pathToLocalization': expected a text, got 3"},
        {{{"_pathToLocalisation", "x"}}, "MainConfig/Config: field '_pathToLocalisation': no such field"},
    };
    for (const auto& [json, message] : cases) {
        try {
            DConfig::FromJson(json, "MainConfig/Config");
            ADD_FAILURE() << "no error for " << json.dump();
        } catch (const engine::ResourceError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

TEST(ConfigSetterTest, TheGamesMainConfigLoadsOnceAndIsShared) {
    engine::ResourceStore resources(engine::ResourceStore::DefaultRoot());
    const DConfig& first = ConfigSetter::config(resources);
    ExpectDefaults(first);
    // Addresses are compared, not contents: the second call has to return the very same object.
    EXPECT_EQ(&ConfigSetter::config(resources), &first);
}

TEST(ConfigSetterTest, AMissingMainConfigIsReportedByPath) {
    // If the test above ran earlier in the same process, its config came from another store and
    // must not be returned for this one.
    engine::ResourceStore resources(config_test::DataRoot());  // holds no MainConfig
    try {
        ConfigSetter::config(resources);
        FAIL() << "no error";
    } catch (const engine::ResourceError& error) {
        EXPECT_NE(std::string(error.what()).find("MainConfig/Config"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace game
