// The shipped boosters against the shipped restaurants: the gems the stars pay over a whole game
// must buy every booster level, and each booster's first level must be affordable in the
// restaurant where it unlocks.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/resources/ResourceStore.h"
#include "game/config/LevelSettingsProvider.h"
#include "game/core/stations/FactoriesController.h"
#include "game/upgrades/DPersistentBoosters.h"

namespace game {
namespace {

double Amount(const ScalableCurrency& amount) {
    return static_cast<double>(amount.numeric()) * std::pow(1000.0, static_cast<double>(amount.order()));
}

// Gems paid in each restaurant, by restaurant level: every star of every line (a level up to the
// line's maximum in its star list) pays the scene's gems per star; start gems count too.
std::map<int, double> GemsPaidPerRestaurant() {
    std::map<int, double> paid;
    const auto scenes = std::filesystem::path(engine::ResourceStore::DefaultRoot()) / "scenes";
    for (int n = 0; std::filesystem::exists(scenes / ("Level " + std::to_string(n) + ".json")); ++n) {
        engine::Engine eng;
        eng.LoadScene("Level " + std::to_string(n));
        eng.Tick(0.02f);
        const DLevelSettings* settings = LevelSettingsProvider::currentSettings();
        if (!settings) {
            ADD_FAILURE() << "Level " << n << " has no level settings";
            continue;
        }
        const double perStar = Amount(FactoriesController::gemsCountForFactoryHandlersUpgrade);
        double gems = 0.0;
        for (const FactorySettings& line : settings->factoriesSettings())
            for (int star : line.stars)
                if (star > line.startLevel && star <= line.maxLevel) gems += perStar;
        for (const SCurrency& start : settings->currenciesStartValues())
            if (start.type == ECurrencyType::gems) gems += start.amount;
        paid[settings->level()] += gems;
        eng.Quit();
    }
    return paid;
}

TEST(PersistentBoostersContentTest, TheGemsOfAWholeGameBuyEveryBoosterLevel) {
    const std::map<int, double> paid = GemsPaidPerRestaurant();
    ASSERT_GE(paid.size(), 2u);
    double total = 0.0;
    for (const auto& [level, gems] : paid) total += gems;
    EXPECT_GT(total, 0.0);

    engine::ResourceStore store(engine::ResourceStore::DefaultRoot());
    const auto table = store.LoadAsset<DPersistentBoosters>("Configs/PersistentBoosters/PersistentBoosters");
    double allLevels = 0.0;
    for (const PersistentBooster& booster : table->items) {
        SCOPED_TRACE(booster.id);
        ASSERT_TRUE(paid.count(booster.unlockLevel))
            << "unlocks in restaurant level " << booster.unlockLevel << ", which the game does not have";
        ASSERT_GE(booster.levelsInfo.size(), 2u) << "a booster with one level cannot be bought";
        // The last level's price is never paid.
        for (std::size_t l = 0; l + 1 < booster.levelsInfo.size(); ++l) {
            EXPECT_GT(Amount(booster.levelsInfo[l].price), 0.0) << "level " << l << " is given away";
            allLevels += Amount(booster.levelsInfo[l].price);
        }
        double byUnlock = 0.0;
        for (const auto& [level, gems] : paid)
            if (level <= booster.unlockLevel) byUnlock += gems;
        EXPECT_LE(Amount(booster.levelsInfo[0].price), byUnlock)
            << "its first level costs more than the gems paid up to the restaurant where it unlocks";
    }
    EXPECT_LE(allLevels, total) << "every booster level costs " << allLevels << " gems, the restaurants pay " << total;
}

}  // namespace
}  // namespace game
