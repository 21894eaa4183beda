// Saved line and progress values that play could not have made of the settings: each loads as
// its default with a short warning, and the line still sells and upgrades.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <variant>

#include "StationsTestScene.h"
#include "engine/core/Log.h"
#include "game/core/stations/FactoriesController.h"
#include "game/core/stations/FactoryHandler.h"
#include "tests/game/common/LogLines.h"

namespace stations_test {
namespace {

using game::ECurrencyType;
using game::FactoriesController;
using game::FactoryHandler;
using Value = engine::KeyValueStore::Value;

// The two extremes catch code that computes with a saved number before checking it: adding to the
// largest int or negating the smallest one overflows.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
// Every ordered comparison with NaN is false, so a check that only rejects "below the minimum or
// above the maximum" would let it through. The NaN rows in the table guard against that.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

using game_test::ExpectShortLines;

// Saves the value under the type it holds in the variant. The type matters because the loader
// reads each key as an int, a float or text, and a number saved as the wrong kind would test
// something other than the range.
void Set(engine::KeyValueStore& store, const std::string& key, const Value& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Resolved at compile time for each alternative, so only the setter that fits T is
            // compiled. Whatever is neither int nor float ends in the text branch.
            if constexpr (std::is_same_v<T, int>) store.SetInt(key, v);
            else if constexpr (std::is_same_v<T, float>) store.SetFloat(key, v);
            else store.SetString(key, v);
        },
        value);
}

// Text for the trace message. Strings are cut to their first 8 characters because some rows hold
// about a megabyte, which would otherwise be printed with every failure.
std::string Shown(const Value& value) {
    return std::visit(
        [](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) return v.substr(0, 8);
            else return std::to_string(v);
        },
        value);
}

class StationsSavedValuesTest : public StationsFixture {};

// Each row puts one impossible value into a fresh store, starts a one-line scene on it and checks
// four things: the default is in force, the log names the key in short lines, no "all at maximum"
// report is raised, and the line can still be upgraded from level 1 to 2.
TEST_F(StationsSavedValuesTest, SavedLineAndProgressValuesOutOfRangeLoadAsTheirDefaults) {
    // Levels 1..100, stars at 10, 25 and 50 (three per stage), then a step every 25 levels;
    // income 10, upgrade price 50, production time 2; bought at the start.
    game::FactorySettings settings = LineSettings(game::EResourceType::coffee);
    // The upgrade at the end of each round needs an open line, and the status rows expect 2, the
    // open state, as their default.
    settings.openedAtStart = true;

    using Getter = std::function<double(const FactoryHandler&, const FactoriesController&)>;
    struct Case {
        const char* key;
        Value saved;
        // Takes both objects because the line's own values are read from the handler, while the
        // shared progress values are read from the controller. Each getter uses just one of them.
        Getter loaded;
        // A double holds every int and every float exactly, so one comparison serves levels,
        // counts, multipliers and progress alike.
        double expected;
    };
    const Getter level = [](const FactoryHandler& l, const FactoriesController&) { return l.level(); };
    const Getter stage = [](const FactoryHandler& l, const FactoriesController&) { return l.currStars().x; };
    const Getter stars = [](const FactoryHandler& l, const FactoriesController&) { return l.currStars().y; };
    // At level 1 no star has been reached, so the last step is 0 and the next one is the first
    // star level, 10. Those are the defaults in the star step rows.
    const Getter lastStep = [](const FactoryHandler& l, const FactoriesController&) { return l.starStepsInfo().x; };
    const Getter nextStep = [](const FactoryHandler& l, const FactoriesController&) { return l.starStepsInfo().y; };
    const Getter status = [](const FactoryHandler& l, const FactoriesController&) {
        return static_cast<int>(l.status());
    };
    const Getter time = [](const FactoryHandler& l, const FactoriesController&) { return l.productionTime(); };
    // The numeric part is the whole amount here, since 10 and 50 are too small to carry a suffix.
    // The expected 10 is the income from the settings with no multiplier acting on it.
    const Getter price = [](const FactoryHandler& l, const FactoriesController&) {
        return l.producedResource().price().numeric();
    };
    const Getter opened = [](const FactoryHandler& l, const FactoriesController&) { return l.factoriesOpened(); };
    const Getter income = [](const FactoryHandler& l, const FactoriesController&) {
        return l.lastClearIncome().numeric();
    };
    const Getter upgrade = [](const FactoryHandler& l, const FactoriesController&) {
        return l.upgradePrice().numeric();
    };
    const Getter step = [](const FactoryHandler&, const FactoriesController& c) { return c.updateProgressStep(); };
    const Getter progress = [](const FactoryHandler&, const FactoriesController& c) {
        return c.currentUpdateProgress();
    };
    const Getter atMax = [](const FactoryHandler&, const FactoriesController& c) { return c.maxLevelFactoriesCount(); };

    // 1 << 20 is 1,048,576 characters. A warning that quoted the saved text in full would fail the
    // check for short log lines.
    const std::string megabyte(1 << 20, '9');
    // One line with levels 1 to 100 has 99 upgrades, so each is worth 1/99, about 0.0101, of the
    // whole progress.
    const float oneStep = 1.0f / 99.0f;
    // Where a range has a clear edge, the rows include the nearest bad value: levels 0 and 101
    // around 1..100, 4 stars where a stage holds 3, and 2 finished lines where the scene has 1.
    // The rest are extremes, NaN, infinity, and zero or negative amounts and multipliers.
    const Case cases[] = {
        {"coffee_factory_level", 0, level, 1},
        {"coffee_factory_level", -1, level, 1},
        {"coffee_factory_level", 101, level, 1},
        {"coffee_factory_level", kIntMax, level, 1},
        {"coffee_factory_level", kIntMin, level, 1},
        {"coffee_stars.x", 1, stage, 0},
        {"coffee_stars.x", kIntMin, stage, 0},
        {"coffee_stars.y", 4, stars, 0},
        {"coffee_stars.y", -1, stars, 0},
        {"coffee_stars_steps.x", -5, lastStep, 0},
        {"coffee_stars_steps.x", 1000, lastStep, 0},
        {"coffee_stars_steps.y", kIntMin, nextStep, 10},
        {"coffee_stars_steps.y", kIntMax, nextStep, 10},
        {"coffee_status", 3, status, 2},
        {"coffee_status", -1, status, 2},
        {"coffee_production_time_multiplier", 0.0f, time, 2},
        {"coffee_production_time_multiplier", -1.0f, time, 2},
        {"coffee_production_time_multiplier", kNaN, time, 2},
        {"coffee_production_time_multiplier", kInf, time, 2},
        {"coffee_resource_price_multiplier", 0.0f, price, 10},
        {"coffee_resource_price_multiplier", -2.0f, price, 10},
        {"coffee_resource_price_multiplier", kNaN, price, 10},
        {"coffee_resource_price_multiplier", 1e30f, price, 10},
        {"coffee_factories_opened", -1, opened, 0},
        {"coffee_factories_opened", 1000000, opened, 0},
        {"coffee_factories_opened", kIntMax, opened, 0},
        {"coffee_last_clear_income", std::string("-5"), income, 10},
        {"coffee_last_clear_income", std::string("0"), income, 10},
        {"coffee_last_clear_income", megabyte, income, 10},
        {"coffee_upgrade_price", std::string("-5"), upgrade, 50},
        {"coffee_upgrade_price", std::string("0"), upgrade, 50},
        {"coffee_upgrade_price", std::string("-1.5e") + std::string(1 << 20, 'z'), upgrade, 50},
        {"factories_update_progress_step", -1.0f, step, oneStep},
        {"factories_update_progress_step", kNaN, step, oneStep},
        {"factories_update_progress_step", 2.0f, step, oneStep},
        {"factories_update_progress_step", kInf, step, oneStep},
        {"factories_update_progress", kNaN, progress, 0},
        {"factories_update_progress", -1.0f, progress, 0},
        {"factories_update_progress", 5.0f, progress, 0},
        {"max_level_factories_count", -1, atMax, 0},
        {"max_level_factories_count", 2, atMax, 0},
        {"max_level_factories_count", kIntMax, atMax, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + Shown(c.saved));
        // A new engine brings an empty store, so keys saved by the previous row cannot influence
        // this one.
        StartEngine();
        // The stored progress is read only next to a stored step; without one, the step is
        // worked out and saved with the other progress keys.
        const std::string_view key = c.key;
        if (key == "factories_update_progress" || key == "max_level_factories_count")
            store().SetFloat("factories_update_progress_step", oneStep);
        // Has to come before the settings are applied and the first tick, because that is when the
        // saved values are read.
        Set(store(), c.key, c.saved);

        SceneBuilder scene;
        // The line is added first because the controller refers to it by the id returned here.
        const int lineId = scene.AddLine(LineOptions(game::EResourceType::coffee, 2));
        scene.AddController({lineId});
        LoadScene(scene.Json());
        auto* controller = eng->FindObjectOfType<FactoriesController>();
        // The pointer is used right below, so a missing controller ends the whole test and skips
        // the remaining rows.
        ASSERT_NE(controller, nullptr);
        int allAtMax = 0;
        // Connected before the settings are applied, so that a report raised while loading is
        // counted too.
        controller->OnAllFactoriesReachedMaxLevel += engine::Delegate<>::FromCallable([&] { ++allAtMax; });
        // Capturing starts after the scene has loaded, which keeps messages from building the
        // scene out of the checks below.
        engine::LogCapture log;
        controller->ApplyFactoriesSettings({settings});
        eng->Tick(0.02f);  // the controller starts and loads the progress
        FactoryHandler& line = *controller->GetFactoryOfType(game::EResourceType::coffee);
        // The station count is read before the opened line delivers its first station.
        if (std::string_view(c.key) != "coffee_factories_opened") {
            EXPECT_DOUBLE_EQ(c.loaded(line, *controller), c.expected);
        } else {
            // By now the count has gone from its default 0 to 1, so these rows use neither their
            // getter nor their expected 0. A count accepted from the store would not end at 1.
            EXPECT_EQ(line.factoriesOpened(), 1) << "the first station is delivered anew";
        }
        EXPECT_TRUE(log.Contains(c.key)) << log.Text().substr(0, 300);
        ExpectShortLines(log.Text());
        // With one line in the scene, a saved count of 2 or more would already look like "all
        // finished" if it were believed.
        EXPECT_EQ(allAtMax, 0) << "moving out is not unlocked by a saved count";

        // The line sells at a positive price and takes its next upgrade.
        EXPECT_GT(line.producedResource().price(), game::ScalableCurrency::zero);
        // A balance far above the upgrade price of 50, so that money cannot be the reason for a
        // refused upgrade.
        SetBalance(ECurrencyType::coins, game::ScalableCurrency(1.0f, "e"));
        line.UpgradeFactoryHandler();
        EXPECT_EQ(line.level(), 2);
        // One upgrade from 0 gives about 0.0101, inside both bounds. A step of 2 or infinity would
        // break the upper bound, and NaN would fail both comparisons.
        EXPECT_GT(controller->currentUpdateProgress(), 0.0f);
        EXPECT_LT(controller->currentUpdateProgress(), 0.1f);
    }
}

// A line saved at level 100 is finished, but the unusable step forces the progress to be worked
// out again. The count of finished lines has to come out as 1 whether it was saved or not, or the
// player could never move out.
TEST_F(StationsSavedValuesTest, AStepWorkedOutAgainKeepsTheCountOfLinesAtTheirMaximum) {
    game::FactorySettings settings = LineSettings(game::EResourceType::coffee);
    settings.openedAtStart = true;
    for (const bool countSaved : {true, false}) {
        SCOPED_TRACE(countSaved ? "count saved" : "count missing");
        StartEngine();
        store().SetInt("coffee_factory_level", 100);
        store().SetFloat("factories_update_progress_step", kNaN);
        if (countSaved) store().SetInt("max_level_factories_count", 1);
        SceneBuilder scene;
        // The inner call runs first, so the line already has its id when the controller is built.
        scene.AddController({scene.AddLine(LineOptions(game::EResourceType::coffee, 2))});
        LoadScene(scene.Json());
        auto* controller = eng->FindObjectOfType<FactoriesController>();
        int allAtMax = 0;
        controller->OnAllFactoriesReachedMaxLevel += engine::Delegate<>::FromCallable([&] { ++allAtMax; });
        controller->ApplyFactoriesSettings({settings});
        eng->Tick(0.02f);
        EXPECT_FLOAT_EQ(controller->updateProgressStep(), 1.0f / 99.0f);
        // All 99 upgrades are done, and 99 times 1/99 is the full progress of 1. It is rebuilt
        // from the line's level, as no progress was saved.
        EXPECT_FLOAT_EQ(controller->currentUpdateProgress(), 1.0f);
        EXPECT_EQ(controller->maxLevelFactoriesCount(), 1);
        EXPECT_EQ(allAtMax, 1) << "the player can still move out";
        // The fallback -1 tells a missing key from a wrong count: in the second round the key was
        // never set by the test, so the controller must have written it.
        EXPECT_EQ(store().GetInt("max_level_factories_count", -1), 1);
    }
}

}  // namespace
}  // namespace stations_test
