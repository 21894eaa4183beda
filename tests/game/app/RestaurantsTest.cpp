// The five shipped restaurants: each comes up from its scene, has a line for every item of its
// settings, is played by the autoplayer, and leads to the next one; the last two come from their
// content bundles through the loading screen, as in play.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/resources/ContentBundle.h"
#include "engine/scene/GameObject.h"
#include "game/app/Autoplayer.h"
#include "game/app/Loading.h"
#include "game/config/DLevelSettings.h"
#include "game/config/LevelSettingsProvider.h"
#include "game/core/orders/TaskManager.h"
#include "game/core/orders/WorkersController.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/FactoryHandler.h"

namespace {

// Gives the engine a virtual clock, so the minutes of play below are simulated time and not real
// waiting.
std::unique_ptr<engine::Engine> NewEngine() {
    engine::EngineServices services;
    services.clock = std::make_unique<engine::VirtualClock>();
    return std::make_unique<engine::Engine>(std::move(services));
}

TEST(RestaurantsTest, EveryRestaurantComesUpWithItsLinesAndWaitersAndIsPlayed) {
    struct Case {
        const char* scene;
        // Compared with both the lines found in the scene and the entries in the settings, so
        // adding a line to a restaurant means changing this number too.
        std::size_t lines;
        const char* next;  // the next restaurant's name; "" for the last
        bool waiters;
    };
    const std::vector<Case> cases{
        {"Level 0", 2, "park_cafe", false},       {"Level 1", 4, "station_diner", true},
        {"Level 2", 6, "seaside_grill", true},    {"Level 3", 8, "city_food_court", true},
        {"Level 4", 9, "", true},
    };
    for (const Case& c : cases) {
        auto eng = NewEngine();
        eng->LoadScene(c.scene);
        auto& player = eng->CreateObject("Autoplayer").AddComponent<game::Autoplayer>();
        // Two minutes in steps of 0.02 s, that is about 6000 ticks, for the autoplayer to serve
        // more than five customers and buy an upgrade.
        eng->RunFor(120.0, 0.02f);

        const game::DLevelSettings* settings = game::LevelSettingsProvider::currentSettings();
        ASSERT_NE(settings, nullptr) << c.scene;
        EXPECT_EQ(settings->nextRestaurantName(), c.next) << c.scene;
        const auto& lines = game::TaskManager::GetFactoriesController()->GetAllFactoryHandlers();
        ASSERT_EQ(lines.size(), c.lines) << c.scene;
        // Both sizes are asserted before the loop, since it uses one index for the two lists; the
        // order of the lines must match the order of the settings.
        ASSERT_EQ(settings->factoriesSettings().size(), c.lines) << c.scene;
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i]->producedResource().type(), settings->factoriesSettings()[i].type) << c.scene << " " << i;
        const game::WorkersController* workers = game::TaskManager::GetWorkersController();
        // A restaurant counts as having waiters when the list is not empty and the count is above
        // zero; Level 0 has to fail at least one of these.
        EXPECT_EQ(!workers->waiters().empty() && workers->waiterCount() > 0, c.waiters) << c.scene;
        EXPECT_GT(player.customersServed(), 5) << c.scene;
        EXPECT_GT(lines.front()->level(), 1) << c.scene << ": the autoplayer upgraded nothing";
        eng->Quit();
    }
}

TEST(RestaurantsTest, TheLastTwoRestaurantsComeFromTheirContentBundles) {
    for (const char* scene : {"Level 3", "Level 4"}) {
        // The loading state is static and outlives an engine, so it is reset before each pass and
        // once more after the loop, leaving nothing for later tests.
        game::Loading::ResetProcessState();
        auto eng = NewEngine();
        const std::string address = std::string("Restaurants/") + scene;
        eng->store().SetString(game::Loading::_scenePrefName, address);
        eng->LoadScene("Loading");
        // Loading runs over several ticks, so this waits for the scene's name to change, with a
        // limit of 500 ticks or 10 simulated seconds to keep a failed load from hanging the test.
        for (int i = 0; i < 500 && eng->activeScene().name() != scene; ++i) eng->Tick(0.02f);
        ASSERT_EQ(eng->activeScene().name(), scene) << "the bundles are packed by the build (bistro_bundles)";
        // Fatal on purpose, because the next lines use the pointer.
        ASSERT_NE(game::Loading::lastAssetBundle(), nullptr) << scene;
        EXPECT_TRUE(game::Loading::lastAssetBundle()->HasScene(scene));
        EXPECT_EQ(game::Loading::lastAssetBundle()->packedVersion(), 1u);
        EXPECT_EQ(game::Loading::AddressOf(scene), address);
        EXPECT_EQ(game::Loading::CheckBundleScene(*eng, address), "");
        // The saved address has to survive the loading, so that it still names this restaurant.
        EXPECT_EQ(eng->store().GetString(game::Loading::_scenePrefName), address);
        eng->Quit();
    }
    game::Loading::ResetProcessState();
}

}  // namespace
