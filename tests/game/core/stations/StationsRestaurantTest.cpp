// A small headless restaurant: two station lines configured from level settings JSON, played
// from the first station in its box to every line at its maximum level.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StationsTestScene.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "game/config/DLevelSettings.h"
#include "game/core/orders/Resource.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/Factory.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/economy/CurrencyController.h"
#include "game/world/StateController.h"

namespace stations_test {
namespace {

using game::ECurrencyType;
using game::EFactoryHandlerStatus;
using game::EFactoryStatus;
using game::EResourceType;
using game::FactoriesController;
using game::Factory;
using game::FactoryHandler;
using game::ScalableCurrency;

// Going from level 1 to 12 and from 1 to 8 takes 11 + 7 = 18 upgrades, which the progress checks
// rely on. Donut costs 500 against 10 starting coins, so it begins locked. The listed star levels,
// 5 and 10 for coffee and 4 and 8 for donut, all lie within the maximum levels, so each line earns
// two stars.
constexpr const char* kLevelSettings = R"({
  "_level": 0,
  "_restaurantName": "corner_bistro",
  "_factoriesSettings": [
    { "type": "coffee", "openPrice": { "_numeric": 0 }, "startLevel": 1, "maxLevel": 12, "productionTime": 1.5,
      "income": { "_numeric": 5 }, "incomeFunc": { "type": "MULF", "factor": 1.2 },
      "upgradePrice": { "_numeric": 20 }, "upgradePriceFunc": { "type": "MULF", "factor": 1.3 },
      "stars": [5, 10], "defaultStarStep": 5, "maxStarsCount": 3, "openedAtStart": true },
    { "type": "donut", "openPrice": { "_numeric": 500 }, "startLevel": 1, "maxLevel": 8, "productionTime": 3,
      "income": { "_numeric": 40 }, "incomeFunc": { "type": "MULF", "factor": 1.15 },
      "upgradePrice": { "_numeric": 300 }, "upgradePriceFunc": { "type": "MULF", "factor": 1.25 },
      "stars": [4, 8], "defaultStarStep": 4, "maxStarsCount": 3 }
  ],
  "_currenciesStartValues": [ { "type": "coins", "amount": 10 } ],
  "_visibleCurrencies": ["coins", "gems"]
})";

// Keeps what the controller reports in two lists: journal holds the order of the events, while
// progress holds the value carried by each upgrade event. Both fill through callbacks that capture
// this fixture.
class StationsRestaurantTest : public StationsFixture {
protected:
    void SetUp() override {
        StationsFixture::SetUp();
        settings = game::DLevelSettings::FromJson(nlohmann::json::parse(kLevelSettings), "Levels/Test");
    }

    // The scene comes up the way a restaurant does: balances and lines from the settings while
    // the task manager is created, then the first frame starts every component.
    void OpenRestaurant() {
        SceneBuilder scene;
        const int coffee = scene.AddLine(LineOptions(EResourceType::coffee, 2));
        const int donut = scene.AddLine(LineOptions(EResourceType::donut, 1));
        scene.AddController({coffee, donut});
        LoadScene(scene.Json());
        controller = eng->FindObjectOfType<FactoriesController>();
        game::CurrencyController::ApplyLevelSettings(settings.visibleCurrencies(), settings.currenciesStartValues());
        // Only the journal is emptied here. A test that opens the restaurant a second time has to
        // clear progress itself.
        journal.clear();
        // The listeners must be attached before the settings are applied, because applying them
        // already raises an upgrade event and, for a completed restaurant, the maximum level
        // event.
        controller->OnAnyFactoryUpgraded += engine::Delegate<float>::FromCallable([this](float p) {
            journal.push_back("upgraded");
            progress.push_back(p);
        });
        controller->OnAllFactoriesReachedMaxLevel +=
            engine::Delegate<>::FromCallable([this] { journal.push_back("all at max"); });
        controller->ApplyFactoriesSettings(settings.factoriesSettings());
        eng->Tick(0.02f);
    }
    // Dereferences the lookup directly, so the type must belong to a line in the scene.
    FactoryHandler& Line(EResourceType type) { return *controller->GetFactoryOfType(type); }

    // Taps every station that waits in its box, then lets the unpacking finish.
    void UnpackBoxes() {
        // A station's state machine starts on a frame, so one that has just been delivered needs
        // this tick to reach the box state. Without it the loop below would pass it over.
        eng->Tick(0.02f);
        for (FactoryHandler* line : controller->GetAllFactoryHandlers())
            for (Factory* f : line->factories())
                if (f->gameObject().activeSelf() && f->stateController()->currentState() == Factory::_boxState)
                    f->OnMouseClick();
        Run(0.6);
    }

    // One item made at the first free station of the line and paid for, as the order flow does.
    void Serve(EResourceType type) {
        // A failed ASSERT leaves only this helper, not the calling test. The station must already
        // be unpacked.
        Factory* station = controller->GetFirstFreeFactoryOfType(type);
        ASSERT_NE(station, nullptr);
        station->Occupy();
        station->StartCreatingResource();
        // The extra 0.1 carries the clock past the end of the cycle: coffee runs for 1.6 seconds
        // against its 1.5.
        Run(station->GetProductionTime() + 0.1);
        ASSERT_EQ(station->status(), EFactoryStatus::idling);
        // Finishing an item pays nothing by itself, so the price is credited here by hand.
        game::CurrencyController::PutCurrency(ECurrencyType::coins, Line(type).producedResource().price());
    }

    game::DLevelSettings settings;
    FactoriesController* controller = nullptr;
    std::vector<std::string> journal;
    std::vector<float> progress;
};

TEST_F(StationsRestaurantTest, OpenedAndUpgradedToTheMaximumWithStarsTheRestaurantIsComplete) {
    OpenRestaurant();
    FactoryHandler& coffee = Line(EResourceType::coffee);
    FactoryHandler& donut = Line(EResourceType::donut);
    EXPECT_EQ(coffee.status(), EFactoryHandlerStatus::opened);
    EXPECT_EQ(donut.status(), EFactoryHandlerStatus::unavaliable);
    EXPECT_EQ(Balance(ECurrencyType::coins), ScalableCurrency(10.0f));
    // Each upgrade is worth an equal share of all 18, whichever line it belongs to.
    EXPECT_FLOAT_EQ(controller->updateProgressStep(), 1.0f / 18.0f);
    // This single entry comes from applying the settings, before any upgrade was bought.
    ASSERT_EQ(progress, (std::vector<float>{0.0f}));
    // The coffee station still waits in its box, yet coffee (the cheapest line) can be ordered.
    ASSERT_EQ(controller->GetAvaliableResources(), (std::vector<game::Resource*>{&coffee.producedResource()}));

    UnpackBoxes();
    Serve(EResourceType::coffee);
    // The 10 starting coins plus one coffee at its level 1 income of 5.
    EXPECT_EQ(Balance(ECurrencyType::coins), ScalableCurrency(15.0f));

    // Enough coins to buy everything: the donut line is offered as soon as the balance reaches its price.
    game::CurrencyController::PutCurrency(ECurrencyType::coins, ScalableCurrency(1.0f, "b"));
    // No tick is needed: the balance change itself moves the line to avaliable.
    EXPECT_EQ(donut.status(), EFactoryHandlerStatus::avaliable);
    // Being offered doesn't open a line. It takes this separate call, and the new station then
    // still has to be unpacked before it can serve.
    donut.TryOpenFactory();
    EXPECT_EQ(donut.status(), EFactoryHandlerStatus::opened);
    UnpackBoxes();
    Serve(EResourceType::donut);

    // Both lines rise by one level per round. Donut reaches 8 after seven rounds and drops out,
    // while coffee goes on to 12 after eleven.
    while (coffee.level() < coffee.maxLevel() || donut.level() < donut.maxLevel()) {
        for (FactoryHandler* line : {&coffee, &donut}) {
            if (line->level() < line->maxLevel()) line->UpgradeFactoryHandler();
        }
        // Upgrades can deliver further stations, which arrive in their boxes, so they are unpacked
        // every round.
        UnpackBoxes();
    }

    // Adding up eighteenths in floating point needn't land exactly on 1, hence the tolerance.
    EXPECT_NEAR(progress.back(), 1.0f, 1e-5f);
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal.back(), "all at max");
    // During play the final upgrade is reported first and completion after it. The reload further
    // down expects the reverse order.
    EXPECT_EQ(journal[journal.size() - 2], "upgraded");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "all at max"), 1);
    // The leading 1 is the event raised when the settings were applied, giving 19 in all.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "upgraded"), 1 + 11 + 7);
    EXPECT_EQ(controller->maxLevelFactoriesCount(), 2);

    EXPECT_EQ(coffee.currStars(), (game::IntPair{0, 2}));
    EXPECT_EQ(donut.currStars(), (game::IntPair{0, 2}));
    EXPECT_FLOAT_EQ(coffee.resourcePriceMultiplier(), 4.0f);
    // Both lines count three opened although the scene was built with two coffee stations and one
    // donut station. This counter isn't limited by the stations present, unlike the available
    // count below.
    EXPECT_EQ(coffee.factoriesOpened(), 3);
    EXPECT_EQ(donut.factoriesOpened(), 3);
    EXPECT_EQ(coffee.GetAvaliableFactoriesCount(), 2) << "both coffee stations delivered and unpacked";
    EXPECT_EQ(donut.GetAvaliableFactoriesCount(), 1);
    // The settings give no starting gems, so the whole balance comes from the stars of both lines.
    EXPECT_EQ(Balance(ECurrencyType::gems), ScalableCurrency(8.0f)) << "four stars of two gems";
    EXPECT_EQ(controller->GetAvaliableResources(),
              (std::vector<game::Resource*>{&coffee.producedResource(), &donut.producedResource()}));
    EXPECT_NEAR(store().GetFloat("factories_update_progress"), 1.0f, 1e-5f);
    EXPECT_EQ(store().GetInt("max_level_factories_count"), 2);

    // Back in the same restaurant after a restart: still complete, announced again at load.
    auto saved = std::make_unique<engine::MemoryKeyValueStore>();
    // The keys are copied while the first engine's store is still current, since StartEngine takes
    // over the new one. Only line and controller keys are carried across, not the currency
    // balances.
    CopyLineKeys(store(), *saved, "coffee");
    CopyLineKeys(store(), *saved, "donut");
    for (std::string_view key :
         {FactoriesController::_updateProgressStepPrefName, FactoriesController::_updateProgressPrefName})
        saved->SetFloat(key, store().GetFloat(key));
    saved->SetInt(FactoriesController::_maxLevelFactoriesCountPrefName,
                  store().GetInt(FactoriesController::_maxLevelFactoriesCountPrefName));
    StartEngine(std::move(saved));
    // Drops the values of the first run, so that the last entry can only come from the reload.
    progress.clear();
    OpenRestaurant();
    // Loading reports completion first and then sends one progress event, instead of replaying the
    // 18 upgrades.
    EXPECT_EQ(journal, (std::vector<std::string>{"all at max", "upgraded"}));
    EXPECT_NEAR(progress.back(), 1.0f, 1e-5f);
    // Lines are fetched again from the new controller, because coffee and donut still refer to the
    // earlier scene.
    for (FactoryHandler* line : controller->GetAllFactoryHandlers()) {
        EXPECT_EQ(line->level(), line->maxLevel());
        // Nothing was tapped after the reload, so saved stations come up idling without passing
        // through the box again.
        for (Factory* f : line->factories()) EXPECT_EQ(f->status(), EFactoryStatus::idling);
    }
}

}  // namespace
}  // namespace stations_test
