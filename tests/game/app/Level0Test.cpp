// The shipped first restaurant, played headless by the autoplayer: customers are served and
// paid, lines grow, and a restart on the same save file brings the restaurant back as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/Engine.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "game/app/Autoplayer.h"
#include "game/core/orders/TaskManager.h"
#include "game/core/orders/WorkersController.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/economy/CurrencyController.h"
#include "tests/engine/store/TempFolder.h"

namespace {

struct Snapshot {
    std::map<std::string, int> lineLevels;
    std::map<std::string, int> lineStatus;
    std::string coins;
    std::string gems;
    float progress = 0;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot Take() {
    Snapshot s;
    for (const game::FactoryHandler* line : game::TaskManager::GetFactoriesController()->GetAllFactoryHandlers()) {
        const std::string item(game::ToString(line->producedResource().type()));
        s.lineLevels[item] = line->level();
        s.lineStatus[item] = static_cast<int>(line->status());
    }
    s.coins = game::CurrencyController::GetCurrentBalance(game::ECurrencyType::coins).ToString();
    s.gems = game::CurrencyController::GetCurrentBalance(game::ECurrencyType::gems).ToString();
    s.progress = game::TaskManager::GetFactoriesController()->currentUpdateProgress();
    return s;
}

std::unique_ptr<engine::Engine> Open(const std::filesystem::path& save) {
    engine::EngineServices services;
    services.store = std::make_unique<engine::SqliteKeyValueStore>(save.string());
    services.clock = std::make_unique<engine::VirtualClock>();
    auto eng = std::make_unique<engine::Engine>(std::move(services));
    // The restaurant as it plays once the tutorial is over: the tutorial sets the first purchases' pace.
    eng->store().SetInt("tutorial_step", 25);
    eng->LoadScene("Level 0");
    return eng;
}

TEST(Level0Test, TheAutoplayerServesCustomersAndARestartRestoresTheRestaurant) {
    // A folder of its own: runs of the tests side by side must not share one save.
    engine::test::TempFolder folder;
    const auto save = folder.Path() / "save.db";
    Snapshot before;
    {
        auto eng = Open(save);
        auto& player = eng->CreateObject("Autoplayer").AddComponent<game::Autoplayer>();
        eng->RunFor(240.0, 0.02f);
        EXPECT_GT(player.customersServed(), 10);
        EXPECT_GT(player.coinsEarned(), game::ScalableCurrency(50.0f));
        before = Take();
        EXPECT_EQ(before.lineStatus["coffee"], static_cast<int>(game::EFactoryHandlerStatus::opened));
        EXPECT_GT(before.lineLevels["coffee"], 3);
        EXPECT_GT(before.progress, 0.0f);
        eng->Quit();
    }
    auto eng = Open(save);
    eng->Tick(0.02f);
    EXPECT_EQ(Take(), before);
    EXPECT_EQ(eng->activeScene().name(), "Level 0");
    eng->Quit();
    eng.reset();
}

}  // namespace
