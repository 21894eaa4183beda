/*
 * Drives the factories controller through a scene built as JSON and checks what it does with
 * settings, orderable items, level progress, events and resets. LoadRestaurant builds the scene,
 * subscribes the recorders and applies the settings, and StartRestaurant adds the first frame, in
 * which the controller works out its progress. Saved state goes into the store before loading,
 * because the lines and the controller read it as they come up. Results are then read from the
 * controller, the recorded events, the store and the balances. Tests that loop over cases start a
 * new engine for each pass.
 */
#include "game/core/stations/FactoriesController.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StationsTestScene.h"
#include "game/core/stations/Factory.h"
#include "game/core/stations/FactoryHandler.h"
#include "game/economy/CurrencyController.h"
#include "game/world/StateController.h"

namespace stations_test {
namespace {

using game::ECurrencyType;
using game::EFactoryHandlerStatus;
using game::EResourceType;
using game::FactoriesController;
using game::Factory;
using game::FactoryHandler;
using game::FactorySettings;
using game::Resource;
using game::ScalableCurrency;

// The one star sits ten levels above the start level, so Levels(coffee, 1, 3) puts it at level 11,
// beyond the maximum of 3. The tests that upgrade such lines therefore see level progress without
// a star changing prices, stations or gems.
FactorySettings Levels(EResourceType type, int startLevel, int maxLevel) {
    FactorySettings s = LineSettings(type, {startLevel + 10}, maxLevel);
    s.startLevel = startLevel;
    return s;
}

// The recorders capture this fixture and append to its lists. Loading a second restaurant in one
// test does not clear them, so a test that loads in a loop cannot read them as the events of a
// single pass.
class FactoriesControllerTest : public StationsFixture {
protected:
    // The controller's scene with one line per entry of `lines`; the settings are applied as the
    // task manager does, before anything starts.
    FactoriesController& LoadRestaurant(const std::vector<FactorySettings>& settings,
                                        std::vector<LineOptions> lines = {}, float gemsPerStar = 2.0f) {
        // Without explicit lines the scene gets one default line per settings entry, in the same
        // order. Passing lines lets a test give the scene another order or another number of
        // stations.
        if (lines.empty())
            for (const FactorySettings& s : settings) lines.push_back(LineOptions(s.type));
        SceneBuilder scene;
        std::vector<int> ids;
        // The ids go to the controller in the order of the lines, and that order matters: ties
        // between equal open prices and the maximum level of the restaurant are settled by the
        // earlier line.
        for (const LineOptions& l : lines) ids.push_back(scene.AddLine(l));
        scene.AddController(ids, gemsPerStar);
        LoadScene(scene.Json());
        controller = eng->FindObjectOfType<FactoriesController>();
        // Subscribing has to come before the settings and the first frame. The controller reports
        // its progress as it starts, and a later subscription would miss that first entry.
        Record();
        controller->ApplyFactoriesSettings(settings);
        return *controller;
    }
    FactoriesController& StartRestaurant(const std::vector<FactorySettings>& settings,
                                         std::vector<LineOptions> lines = {}, float gemsPerStar = 2.0f) {
        LoadRestaurant(settings, std::move(lines), gemsPerStar);
        // One short frame lets the components start. Until then the settings are applied but the
        // events raised at the start have not come.
        eng->Tick(0.02f);
        return *controller;
    }
    void Record() {
        controller->OnAnyFactoryUpgraded +=
            engine::Delegate<float>::FromCallable([this](float p) { upgraded.push_back(p); });
        controller->OnAllFactoriesReachedMaxLevel += engine::Delegate<>::FromCallable([this] { ++allAtMax; });
        controller->OnAnyFactoryOpened +=
            engine::Delegate<float, Factory*, Resource*>::FromCallable([this](float p, Factory* f, Resource* r) {
                opened.push_back({p, f, r});
            });
        controller->OnAnyFactoryVacant += engine::Delegate<Factory*, Resource*>::FromCallable(
            [this](Factory* f, Resource* r) { vacant.emplace_back(f, r); });
    }
    // The result is dereferenced unchecked, so the type must have a line in the loaded scene; the
    // controller returns null for a type without one.
    FactoryHandler& Line(EResourceType type) { return *controller->GetFactoryOfType(type); }
    // Reduces the items to their types, keeping the order, so that a list can be compared in one
    // expectation that covers content, order and length.
    static std::vector<EResourceType> Types(const std::vector<Resource*>& resources) {
        std::vector<EResourceType> types;
        for (const Resource* r : resources) types.push_back(r->type());
        return types;
    }

    // The pointers are null when a line reports its opening at the start, and set when a station
    // has been unpacked.
    struct Opened {
        float progress;
        Factory* factory;
        Resource* resource;
    };
    // Belongs to the scene and is looked up again at each load, so it must not be used after its
    // engine has been replaced or the object destroyed.
    FactoriesController* controller = nullptr;
    // The first entry is the report made at the start; upgrades follow from index 1.
    std::vector<float> upgraded;
    std::vector<Opened> opened;
    std::vector<std::pair<Factory*, Resource*>> vacant;
    int allAtMax = 0;
};

// ---- settings ---------------------------------------------------------------------------

TEST_F(FactoriesControllerTest, EachSettingsEntryConfiguresTheLineOfItsItem) {
    FactorySettings donut = LineSettings(EResourceType::donut, {5, 9}, 40);
    donut.openPrice = ScalableCurrency(1.5f, "a");
    donut.productionTime = 3.0f;
    donut.tables = {1, 0, 1};
    donut.avaliableAtStart = true;
    FactorySettings coffee = LineSettings(EResourceType::coffee);
    coffee.openedAtStart = true;
    coffee.avaliableAtStart = true;
    // The lines come in the opposite order to the settings, so the checks below pass only if
    // entries are matched by item and not by position. It also makes coffee the first line, whose
    // maximum of 100 differs from the 40 of donut.
    LoadRestaurant({donut, coffee}, {LineOptions(EResourceType::coffee), LineOptions(EResourceType::donut)});

    const FactoryHandler& d = Line(EResourceType::donut);
    EXPECT_EQ(d.openPrice(), ScalableCurrency(1.5f, "a"));
    EXPECT_EQ(d.startLevel(), 1);
    EXPECT_EQ(d.level(), 1);
    EXPECT_EQ(d.maxLevel(), 40);
    EXPECT_FLOAT_EQ(d.productionTime(), 3.0f);
    EXPECT_EQ(d.lastClearIncome(), ScalableCurrency(10.0f));
    // No star has been earned, so the price multiplier is still 1 and the price equals the clear
    // income of 10.
    EXPECT_EQ(d.producedResource().price(), ScalableCurrency(10.0f));
    EXPECT_EQ(d.GetUpgradePrice(), ScalableCurrency(50.0f));
    EXPECT_EQ(d.stars(), (std::vector<int>{5, 9}));
    // Before the first star the step runs from 0 to the first star level, here 5.
    EXPECT_EQ(d.starStepsInfo(), (game::IntPair{0, 5}));
    EXPECT_EQ(d.defaultStarStep(), 25);
    EXPECT_EQ(d.maxStarCount(), 3);
    EXPECT_EQ(d.openFactory(), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(d.status(), EFactoryHandlerStatus::avaliable);
    EXPECT_EQ(Line(EResourceType::coffee).status(), EFactoryHandlerStatus::opened) << "opened wins over offered";
    EXPECT_EQ(controller->GetFactoriesMaxLevel(), 100) << "from the first line of the list";
    EXPECT_EQ(controller->GetAllFactoryHandlers().size(), 2u);
}

TEST_F(FactoriesControllerTest, AnEntryWithoutALineIsAnError) {
    SceneBuilder scene;
    scene.AddController({scene.AddLine(LineOptions(EResourceType::coffee))});
    LoadScene(scene.Json());
    controller = eng->FindObjectOfType<FactoriesController>();
    // FAIL leaves the test if nothing is thrown. Just std::invalid_argument is caught here, so an
    // exception of another kind still fails the test through the framework.
    try {
        controller->ApplyFactoriesSettings({LineSettings(EResourceType::coffee), LineSettings(EResourceType::salad)});
        FAIL() << "no salad line";
    } catch (const std::invalid_argument& e) {
        // The message has to name the item that has no line, since that is what leads back to the
        // wrong settings entry.
        EXPECT_NE(std::string(e.what()).find("salad"), std::string::npos) << e.what();
    }
}

TEST_F(FactoriesControllerTest, QueriesForATypeWithoutALineFindNothing) {
    StartRestaurant({LineSettings(EResourceType::coffee)});
    EXPECT_EQ(controller->GetFactoryOfType(EResourceType::bagel), nullptr);
    EXPECT_EQ(controller->GetFirstFreeFactoryOfType(EResourceType::bagel), nullptr);
    EXPECT_EQ(controller->GetFirstFreeFactoryOfType(EResourceType::coffee), nullptr) << "no open station yet";
    // Unlike the settings, a multiplier for an absent type is ignored without an error. Reading
    // the coffee line afterwards shows that the call did not fall through to another line.
    controller->MultiplyFactoryHandlerProductionTime(EResourceType::bagel, 0.5f);
    controller->MultiplyFactoryHandlerResourcePrice(EResourceType::bagel, 2.0f);
    EXPECT_FLOAT_EQ(Line(EResourceType::coffee).productionTime(), 2.0f);
    EXPECT_EQ(Line(EResourceType::coffee).producedResource().price(), ScalableCurrency(10.0f));
}

TEST_F(FactoriesControllerTest, MultipliersReachTheLinesTheyName) {
    StartRestaurant({LineSettings(EResourceType::coffee), LineSettings(EResourceType::soda)});
    // Each line gets a different kind of multiplier and both values are read on both lines, so a
    // multiplier that reached the wrong line or the wrong value would show: 2 x 0.5 = 1 second for
    // soda, 10 x 3 = 30 coins for coffee.
    controller->MultiplyFactoryHandlerProductionTime(EResourceType::soda, 0.5f);
    controller->MultiplyFactoryHandlerResourcePrice(EResourceType::coffee, 3.0f);
    EXPECT_FLOAT_EQ(Line(EResourceType::soda).productionTime(), 1.0f);
    EXPECT_FLOAT_EQ(Line(EResourceType::coffee).productionTime(), 2.0f);
    EXPECT_EQ(Line(EResourceType::coffee).producedResource().price(), ScalableCurrency(30.0f));
    EXPECT_EQ(Line(EResourceType::soda).producedResource().price(), ScalableCurrency(10.0f));
}

TEST_F(FactoriesControllerTest, PriceOfAllLinesWithOrWithoutTheLinesNotOfferedYet) {
    for (bool includeUnavaliable : {true, false}) {
        SCOPED_TRACE(includeUnavaliable);
        // A new engine per pass keeps the doubled prices of the first pass out of the second.
        StartEngine();
        FactorySettings coffee = LineSettings(EResourceType::coffee);
        coffee.openedAtStart = true;
        // Coffee is opened while soda is not even offered, so soda alone depends on the flag: 10 x
        // 2 = 20 with it, and still 10 without.
        StartRestaurant({coffee, LineSettings(EResourceType::soda)});
        controller->MultiplyAllFactoriesResourcePrice(2.0f, includeUnavaliable);
        EXPECT_EQ(Line(EResourceType::coffee).producedResource().price(), ScalableCurrency(20.0f));
        EXPECT_EQ(Line(EResourceType::soda).producedResource().price(),
                  ScalableCurrency(includeUnavaliable ? 20.0f : 10.0f));
    }
}

// ---- orderable items --------------------------------------------------------------------

TEST_F(FactoriesControllerTest, WithoutAUsableStationTheCheapestLineIsOrderable) {
    struct Case {
        const char* name;
        std::vector<float> openPrices;  // coffee, hotDog, donut
        EResourceType expected;
    };
    // The comparison has to be strict for the first row to hold: hotDog at 100 replaces coffee at
    // 200, and donut, also at 100, does not replace hotDog. With three equal prices coffee stays
    // because nothing is lower.
    const Case cases[] = {
        {"equal lowest prices: the earlier line", {200, 100, 100}, EResourceType::hotDog},
        {"a cheaper later line", {100, 100, 50}, EResourceType::donut},
        {"all equal", {10, 10, 10}, EResourceType::coffee},
    };
    const EResourceType types[] = {EResourceType::coffee, EResourceType::hotDog, EResourceType::donut};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine();
        std::vector<FactorySettings> settings;
        for (std::size_t i = 0; i < 3; ++i) {
            settings.push_back(LineSettings(types[i]));
            settings.back().openPrice = ScalableCurrency(c.openPrices[i]);
        }
        StartRestaurant(settings);
        // No line is opened or offered here, yet the list holds exactly one item, so there is
        // something to order before the first station is usable.
        EXPECT_EQ(Types(controller->GetAvaliableResources()), (std::vector<EResourceType>{c.expected}));
    }
}

TEST_F(FactoriesControllerTest, ItemsStayOrderableInTheOrderTheirLinesWereAdded) {
    // Status 2 is opened, and one delivered station goes with it. Soda therefore comes up with a
    // usable station, while coffee is merely offered although its line comes first.
    store().SetInt("soda_status", 2);
    store().SetInt("soda_factories_opened", 1);
    FactorySettings coffee = LineSettings(EResourceType::coffee);
    coffee.avaliableAtStart = true;
    StartRestaurant({coffee, LineSettings(EResourceType::soda)},
                    {LineOptions(EResourceType::coffee, 1), LineOptions(EResourceType::soda, 1)});
    FactoryHandler& soda = Line(EResourceType::soda);
    EXPECT_EQ(Types(controller->GetAvaliableResources()), (std::vector<EResourceType>{EResourceType::soda}));
    EXPECT_EQ(controller->GetAvaliableResources()[0], &soda.producedResource()) << "the line's own item";

    Factory* sodaStation = controller->GetFirstFreeFactoryOfType(EResourceType::soda);
    ASSERT_EQ(sodaStation, soda.factories()[0]);
    // Occupying reserves the station without starting production. The station is no longer free,
    // but its item must not vanish from the list because of that.
    sodaStation->Occupy();
    EXPECT_EQ(Types(controller->GetAvaliableResources()), (std::vector<EResourceType>{EResourceType::soda}))
        << "reserving the only station keeps the item orderable";
    EXPECT_EQ(controller->GetFirstFreeFactoryOfType(EResourceType::soda), nullptr);

    // Exactly the open price of a default line, so the purchase goes through and leaves nothing
    // over.
    SetBalance(ECurrencyType::coins, ScalableCurrency(100.0f));
    Line(EResourceType::coffee).TryOpenFactory();
    EXPECT_EQ(Types(controller->GetAvaliableResources()), (std::vector<EResourceType>{EResourceType::soda}))
        << "the new station is still in its box";
    // The state machine of the delivered station starts with the next frame; the tap that unpacks
    // it has to come after that.
    eng->Tick(0.02f);
    Line(EResourceType::coffee).factories()[0]->OnMouseClick();
    // Coffee is appended behind soda although its line comes first in the scene: the list follows
    // the moment an item became orderable.
    EXPECT_EQ(Types(controller->GetAvaliableResources()),
              (std::vector<EResourceType>{EResourceType::soda, EResourceType::coffee}));
}

TEST_F(FactoriesControllerTest, AnUpgradedLineBecomesOrderable) {
    StartRestaurant({LineSettings(EResourceType::coffee), LineSettings(EResourceType::bagel)});
    ASSERT_EQ(Types(controller->GetAvaliableResources()), (std::vector<EResourceType>{EResourceType::coffee}));
    SetBalance(ECurrencyType::coins, ScalableCurrency(1000.0f));
    // The upgrade is called directly, without buying the line first. Coffee was listed as the
    // fallback choice between equal prices, and it keeps its place when bagel is added.
    Line(EResourceType::bagel).UpgradeFactoryHandler();
    EXPECT_EQ(Types(controller->GetAvaliableResources()),
              (std::vector<EResourceType>{EResourceType::coffee, EResourceType::bagel}));
}

// ---- level progress ---------------------------------------------------------------------

TEST_F(FactoriesControllerTest, ProgressStepCountsEveryPossibleUpgrade) {
    // The lines allow 50 + 100 + 50 = 200 upgrades, which makes the step 1/200. Level 11 with a
    // start level of 1 means 10 of them are done, so the progress begins at 10/200 = 0.05.
    store().SetInt("coffee_factory_level", 11);
    StartRestaurant({Levels(EResourceType::coffee, 1, 51), Levels(EResourceType::hotDog, 1, 101),
                     Levels(EResourceType::donut, 1, 51)});
    EXPECT_FLOAT_EQ(controller->updateProgressStep(), 1.0f / 200.0f);
    EXPECT_FLOAT_EQ(controller->currentUpdateProgress(), 10.0f / 200.0f);
    EXPECT_EQ(upgraded, (std::vector<float>{controller->currentUpdateProgress()})) << "once when it starts";
    EXPECT_FLOAT_EQ(store().GetFloat("factories_update_progress_step"), 1.0f / 200.0f);
    EXPECT_FLOAT_EQ(store().GetFloat("factories_update_progress"), 10.0f / 200.0f);
    // The default of -1 tells a stored count of 0 from a key that was not written.
    EXPECT_EQ(store().GetInt("max_level_factories_count", -1), 0);
}

TEST_F(FactoriesControllerTest, ProgressStepIsCountedWithTheLinesStartLevels) {
    // Coffee can rise by 10 levels and hotDog by 5, so the step is 1/15, and level 8 is 3 above
    // the start level 5. Counting from level 1 instead would give 14 + 7 = 21 upgrades and a
    // different result.
    store().SetInt("coffee_factory_level", 8);
    StartRestaurant({Levels(EResourceType::coffee, 5, 15), Levels(EResourceType::hotDog, 3, 8)});
    EXPECT_FLOAT_EQ(controller->updateProgressStep(), 1.0f / 15.0f);
    EXPECT_FLOAT_EQ(controller->currentUpdateProgress(), 3.0f / 15.0f);
}

TEST_F(FactoriesControllerTest, AStoredStepIsReusedWithTheStoredProgress) {
    // The stored numbers differ on purpose from what the levels would yield, which is a step of
    // 1/50 and a progress of 10/50. Finding 0.25 and 0.5 again shows that nothing was recomputed.
    store().SetFloat("factories_update_progress_step", 0.25f);
    store().SetFloat("factories_update_progress", 0.5f);
    store().SetInt("coffee_factory_level", 11);
    StartRestaurant({Levels(EResourceType::coffee, 1, 51)});
    EXPECT_FLOAT_EQ(controller->updateProgressStep(), 0.25f);
    EXPECT_FLOAT_EQ(controller->currentUpdateProgress(), 0.5f);
    EXPECT_EQ(upgraded, (std::vector<float>{0.5f}));
}

TEST_F(FactoriesControllerTest, ARestaurantWithNothingToUpgradeIsCompleteWithoutDividingByZero) {
    // Start level and maximum are equal, so the number of possible upgrades is 0. The step becomes
    // 0 and the progress 1; a plain division would put an infinite or undefined number into the
    // store, to be read at the next load.
    StartRestaurant({Levels(EResourceType::coffee, 5, 5)});
    EXPECT_FLOAT_EQ(controller->updateProgressStep(), 0.0f);
    EXPECT_FLOAT_EQ(controller->currentUpdateProgress(), 1.0f);
    EXPECT_FALSE(std::isnan(store().GetFloat("factories_update_progress")));
    EXPECT_FLOAT_EQ(store().GetFloat("factories_update_progress"), 1.0f);
}

TEST_F(FactoriesControllerTest, EachUpgradeAddsAStepAndIsSaved) {
    // Two lines with two upgrades each make four steps of 0.25. Three upgrades bring coffee to its
    // maximum of 3 and leave hotDog at 2, so one line counts as finished and the overall report
    // must not come yet.
    StartRestaurant({Levels(EResourceType::coffee, 1, 3), Levels(EResourceType::hotDog, 1, 3)});
    SetBalance(ECurrencyType::coins, ScalableCurrency(1000.0f));
    Line(EResourceType::coffee).UpgradeFactoryHandler();
    Line(EResourceType::hotDog).UpgradeFactoryHandler();
    Line(EResourceType::coffee).UpgradeFactoryHandler();
    ASSERT_EQ(upgraded.size(), 4u);
    EXPECT_FLOAT_EQ(upgraded[1], 0.25f);
    EXPECT_FLOAT_EQ(upgraded[2], 0.5f);
    EXPECT_FLOAT_EQ(upgraded[3], 0.75f);
    EXPECT_EQ(controller->maxLevelFactoriesCount(), 1);
    EXPECT_EQ(allAtMax, 0);
    EXPECT_FLOAT_EQ(store().GetFloat("factories_update_progress"), 0.75f);
    EXPECT_EQ(store().GetInt("max_level_factories_count"), 1);
}

TEST_F(FactoriesControllerTest, AllLinesAtMaximumIsReportedAgainAtEveryLoad) {
    // The controller's own stored values say that both lines are finished, while no line level is
    // stored. The report thus follows the stored values, once at the start and once more for the
    // explicit Load.
    store().SetFloat("factories_update_progress_step", 0.5f);
    store().SetFloat("factories_update_progress", 1.0f);
    store().SetInt("max_level_factories_count", 2);
    StartRestaurant({Levels(EResourceType::coffee, 1, 2), Levels(EResourceType::hotDog, 1, 2)});
    EXPECT_EQ(allAtMax, 1);
    controller->Load();
    EXPECT_EQ(allAtMax, 2);
}

// ---- events -----------------------------------------------------------------------------

TEST_F(FactoriesControllerTest, StationEventsOfEveryLineArePassedOnWithTheProgress) {
    // Both lines can rise from 1 to 5, which makes 8 steps. Coffee at level 3 has taken 2 of them,
    // hence the progress of 0.25 that accompanies the events.
    store().SetInt("coffee_factory_level", 3);
    FactorySettings coffee = Levels(EResourceType::coffee, 1, 5);
    coffee.openedAtStart = true;
    LoadRestaurant({coffee, Levels(EResourceType::soda, 1, 5)},
                   {LineOptions(EResourceType::coffee, 1), LineOptions(EResourceType::soda)});
    eng->Tick(0.02f);
    // Each line reports one opening without a station when it starts.
    ASSERT_EQ(opened.size(), 2u);
    for (const Opened& o : opened) {
        EXPECT_FLOAT_EQ(o.progress, 0.25f);
        EXPECT_EQ(o.factory, nullptr);
        EXPECT_EQ(o.resource, nullptr);
    }
    FactoryHandler& line = Line(EResourceType::coffee);
    Factory* station = line.factories()[0];
    station->OnMouseClick();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_FLOAT_EQ(opened[2].progress, 0.25f);
    EXPECT_EQ(opened[2].factory, station);
    EXPECT_EQ(opened[2].resource, &line.producedResource());

    // Gives the unpacking time to finish before the station is put to work.
    Run(1.0);
    station->Occupy();
    station->StartCreatingResource();
    // Slightly longer than the default production time of 2 seconds, so exactly one item gets
    // finished.
    Run(2.1);
    ASSERT_EQ(vacant.size(), 1u);
    EXPECT_EQ(vacant[0].first, station);
    EXPECT_EQ(vacant[0].second, &line.producedResource());
}

TEST_F(FactoriesControllerTest, StarsPayTheAuthoredGemReward) {
    FactorySettings coffee = LineSettings(EResourceType::coffee, {2});
    coffee.openedAtStart = true;
    // Five gems differ from the default of 2, so the balance below shows that the value comes from
    // the scene. The single star at level 2 is reached by one upgrade.
    StartRestaurant({coffee}, {}, 5.0f);
    EXPECT_EQ(FactoriesController::gemsCountForFactoryHandlersUpgrade, ScalableCurrency(5.0f));
    SetBalance(ECurrencyType::coins, ScalableCurrency(1000.0f));
    Line(EResourceType::coffee).UpgradeFactoryHandler();
    EXPECT_EQ(Balance(ECurrencyType::gems), ScalableCurrency(5.0f));
    // The reward is static and outlives the scene, so it is set back to the default of
    // LoadRestaurant for tests that run later in the same process.
    FactoriesController::gemsCountForFactoryHandlersUpgrade = ScalableCurrency(2.0f);
}

// ---- moving out -------------------------------------------------------------------------

TEST_F(FactoriesControllerTest, ResetDeletesTheProgressAndEveryLineAndWritesNothingAfterwards) {
    FactorySettings coffee = Levels(EResourceType::coffee, 1, 5);
    coffee.openedAtStart = true;
    StartRestaurant({coffee, Levels(EResourceType::soda, 1, 5)});
    SetBalance(ECurrencyType::coins, ScalableCurrency(1000.0f));
    Line(EResourceType::coffee).UpgradeFactoryHandler();
    // Soda has not been upgraded, so it is saved explicitly. Its keys must exist beforehand, or
    // their absence after the reset would prove nothing.
    Line(EResourceType::soda).Save();
    ASSERT_TRUE(store().HasKey("factories_update_progress"));
    ASSERT_TRUE(store().HasKey("soda_factory_level"));

    controller->ResetSaveables();
    for (const char* key : {"factories_update_progress_step", "factories_update_progress", "max_level_factories_count",
                            "coffee_factory_level", "coffee_status", "soda_factory_level", "soda_upgrade_price"})
        EXPECT_FALSE(store().HasKey(key)) << key;
    // An upgrade and the destruction of a line or the controller normally write to the store. Both
    // are provoked after the reset to show that neither brings deleted keys back.
    Line(EResourceType::coffee).UpgradeFactoryHandler();
    // The roots are copied into a list of their own first, so that destroying them does not
    // disturb the container being walked.
    std::vector<engine::GameObject*> roots;
    for (const auto& root : eng->activeScene().roots()) roots.push_back(root.get());
    for (engine::GameObject* root : roots) eng->Destroy(*root);
    EXPECT_FALSE(store().HasKey("factories_update_progress"));
    EXPECT_FALSE(store().HasKey("coffee_factory_level"));
    EXPECT_FALSE(store().HasKey("soda_status"));
}

TEST_F(FactoriesControllerTest, DestroyedControllerSavesTheProgress) {
    StartRestaurant({Levels(EResourceType::coffee, 1, 5)});
    // The key was written at the start. With it deleted, finding it again can only come from the
    // save at destruction.
    store().DeleteKey("factories_update_progress");
    eng->Destroy(*eng->activeScene().Find("Factories"));
    EXPECT_TRUE(store().HasKey("factories_update_progress"));
}

}  // namespace
}  // namespace stations_test
