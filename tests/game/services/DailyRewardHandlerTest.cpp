/*
 * Plays daily rewards through a scene loaded from JSON, on a virtual clock. A start compares the
 * clock with the saved due time; when it has passed, the handler offers the current day's reward
 * and moves the due time a day on, and claiming credits the currency controller and saves the next
 * day's index. Loading the scene again stands for the next launch: the engine, its store and clock
 * stay, so those two saved values link one start to the next. Tests therefore move the clock
 * between starts. The last two tests need no scene and check table parsing and amount texts.
 */
#include "game/services/DailyRewardHandler.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/ConfiguredAction.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/common/PackedDateTime.h"
#include "game/economy/CurrencyController.h"
#include "game/services/DDailyRewards.h"
#include "game/services/RewardUIProvider.h"

namespace {

using game::DailyRewardHandler;
using game::ECurrencyType;
using game::ERewardType;
using std::chrono::hours;
using std::chrono::seconds;

// The wait from one offer to the next, counted from the start that made the offer.
constexpr auto kDay = hours(24);

// The handler with a window of a coins slot and a gems slot, the main-screen button, and the
// currency controller the rewards are credited through (it stays across loads).
std::string SceneJson(bool withWindow = true) {
    nlohmann::json handler = {{"_data", "Configs/DailyRewards/Level 0"}, {"_rewardButton", {{"ref", 7}}}};
    // Without this reference the handler has no window to fill, but the window objects stay in the
    // scene, so they can still be looked up and checked.
    if (withWindow) handler["_uiProvider"] = {{"ref", 1}, {"component", "RewardUIProvider"}};
    // Objects point to each other by id. The window and the button start inactive, so finding one
    // active means the handler showed it. Empty lists are written as json::array() because an
    // empty brace pair would not become an array.
    nlohmann::json scene = {{"objects", nlohmann::json::array({
        {{"id", 1}, {"name", "Daily"}, {"components", {
            {{"type", "RewardUIProvider"}, {"fields", {{"_window", {{"ref", 2}}}, {"_rewards", {
                {{"Type", 0}, {"SlotObject", {{"ref", 3}}}, {"AmountText", {{"ref", 4}, {"component", "Text"}}}},
                {{"Type", 1}, {"SlotObject", {{"ref", 5}}}, {"AmountText", {{"ref", 6}, {"component", "Text"}}}}}}}}},
            {{"type", "DailyRewardHandler"}, {"fields", handler}}}}},
        {{"id", 2}, {"name", "Window"}, {"active", false}, {"children", {3, 5}}, {"components", nlohmann::json::array()}},
        {{"id", 3}, {"name", "Coins"}, {"children", {4}}, {"components", nlohmann::json::array()}},
        {{"id", 4}, {"name", "Amount"}, {"components", {{{"type", "Text"}}}}},
        {{"id", 5}, {"name", "Gems"}, {"children", {6}}, {"components", nlohmann::json::array()}},
        {{"id", 6}, {"name", "Amount"}, {"components", {{{"type", "Text"}}}}},
        {{"id", 7}, {"name", "Button"}, {"active", false}, {"components", nlohmann::json::array()}},
        {{"id", 8}, {"name", "Currency"}, {"components", {{{"type", "CurrencyController"}}}}}})}};
    return scene.dump();
}

class DailyRewardHandlerTest : public ::testing::Test {
protected:
    // Declared first because the clock and the reward table below are initialised from it, and
    // members are built in declaration order.
    engine::Engine eng;
    engine::VirtualClock& clock = eng.UseVirtualClock();
    // The same table the scene's handler is given, so the expected rewards follow the asset
    // instead of being repeated here.
    std::vector<game::Reward> cycle = eng.resources().LoadAsset<game::DDailyRewards>("Configs/DailyRewards/Level 0")
                                          ->productsForEachDay;

    // A restaurant coming up: the handler starts.
    DailyRewardHandler& Start(bool withWindow = true) {
        // Loading replaces the active scene, so a handler reference from an earlier Start must not
        // be used after this.
        eng.LoadSceneFromJson("Daily", SceneJson(withWindow), "daily.json");
        // The handler does its start work in this tick; before it, neither the window nor the
        // saved values reflect this launch.
        eng.Tick(0.02f);
        return *eng.activeScene().Find("Daily")->GetComponent<DailyRewardHandler>();
    }
    // Takes a name or a path such as "Window/Coins". The result is dereferenced unchecked, so the
    // object must exist in the loaded scene.
    engine::GameObject& Find(const std::string& name) { return *eng.activeScene().Find(name); }
    bool WindowShown() { return Find("Window").activeSelf(); }
    engine::SystemTimePoint SavedDueTime() {
        // Parse's result is used unchecked, so call this after a start has written a readable due
        // time.
        return game::PackedDateTime::Parse(eng.store().GetString(DailyRewardHandler::_prefNameTime))->InForce(clock);
    }
    game::ScalableCurrency Balance(ECurrencyType type) { return game::CurrencyController::GetCurrentBalance(type); }
    // Claims what the window offers, then the next restaurant comes up a day and a minute later.
    void ClaimAndComeBackTomorrow(DailyRewardHandler& handler) {
        handler.ClaimReward();
        // The extra minute puts the clock past the due time, which lies one day after the start
        // that made the offer.
        clock.Advance(kDay + std::chrono::minutes(1));
    }
};

TEST_F(DailyRewardHandlerTest, FirstLaunchOffersNothingAndTheNextStartOffersTheFirstDay) {
    DailyRewardHandler& first = Start();
    EXPECT_FALSE(WindowShown());
    EXPECT_FALSE(first.waitingReward());
    // With nothing saved, the due time becomes one second from now, so the first launch shows no
    // window and the next start can offer day one.
    EXPECT_EQ(std::chrono::floor<seconds>(SavedDueTime()), std::chrono::floor<seconds>(clock.LocalNow() + seconds(1)));
    // The default of -1 differs from the expected 0, so a key that was not written fails the
    // check.
    EXPECT_EQ(eng.store().GetInt(DailyRewardHandler::_prefNameId, -1), 0);

    clock.Advance(seconds(5));
    DailyRewardHandler& second = Start();
    ASSERT_TRUE(WindowShown());
    EXPECT_TRUE(Find("Window/Coins").activeSelf());
    EXPECT_FALSE(Find("Window/Gems").activeSelf());
    EXPECT_EQ(Find("Window/Coins").children()[0]->GetComponent<engine::Text>()->text(), "50");
    EXPECT_TRUE(Find("Button").activeSelf());
    // The due time has already moved a day ahead although nothing is claimed yet; making the offer
    // moves it, not the claim.
    EXPECT_EQ(std::chrono::floor<seconds>(SavedDueTime()), std::chrono::floor<seconds>(clock.LocalNow() + kDay));

    // The claim control, as the scene calls it: credits the day's coins once, however often it is tapped.
    const game::ScalableCurrency before = Balance(ECurrencyType::coins);
    // Calls the method by component and method name, the way a control set up in scene data does.
    engine::ConfiguredAction claim{&Find("Daily"), "DailyRewardHandler", "ClaimReward", {}};
    claim.Invoke();
    // The first call uses up the waiting reward, so this one pays nothing: the balance rises by
    // 50, not 100, and the index stops at 1.
    claim.Invoke();
    EXPECT_EQ(Balance(ECurrencyType::coins), before + game::ScalableCurrency(50.0f));
    EXPECT_EQ(second.currentRewardId(), 1u);
    EXPECT_EQ(eng.store().GetInt(DailyRewardHandler::_prefNameId, -1), 1);
    EXPECT_FALSE(WindowShown());
    EXPECT_FALSE(Find("Button").activeSelf());

    // Later the same day nothing more is offered.
    clock.Advance(hours(20));
    EXPECT_FALSE(Start().waitingReward());
    EXPECT_FALSE(WindowShown());
}

TEST_F(DailyRewardHandlerTest, TheCycleGivesGemsOnTheirDaysAndWrapsAfterTheLast) {
    // The first start only sets the due time; the five seconds after it make the first pass of the
    // loop due.
    Start();
    clock.Advance(seconds(5));
    ASSERT_EQ(cycle.size(), 7u);
    // One pass more than the table has days: the eighth, day 7, uses index 7 % 7 = 0 and gets the
    // first day's reward again.
    for (std::size_t day = 0; day < cycle.size() + 1; ++day) {
        SCOPED_TRACE(day);
        DailyRewardHandler& handler = Start();
        ASSERT_TRUE(handler.waitingReward());
        const game::Reward& expected = cycle[day % cycle.size()];
        EXPECT_EQ(handler.currentRewardId(), day % cycle.size());
        EXPECT_EQ(Find("Window/Gems").activeSelf(), expected.type == ERewardType::diamonds);
        EXPECT_EQ(Find("Window/Coins").activeSelf(), expected.type == ERewardType::coins);
        const ECurrencyType currency = game::CurrencyOf(expected.type);
        // Read just before the claim, because the balance carries over from earlier days and only
        // the difference belongs to this one.
        const game::ScalableCurrency before = Balance(currency);
        ClaimAndComeBackTomorrow(handler);
        EXPECT_EQ(Balance(currency), before + game::ScalableCurrency(expected.amount));
    }
    // Eight claims from index 0 leave 8 % 7 = 1 saved.
    EXPECT_EQ(eng.store().GetInt(DailyRewardHandler::_prefNameId, -1), 1);
}

TEST_F(DailyRewardHandlerTest, AddRewardAtTheLastDayReturnsToTheFirst) {
    Start();
    // Index 6 is the last of the seven days. It is stored before the second start, which is when
    // the handler reads it.
    eng.store().SetInt(DailyRewardHandler::_prefNameId, 6);
    DailyRewardHandler& handler = Start();
    handler.AddReward();
    EXPECT_EQ(handler.currentRewardId(), 0u);
    EXPECT_EQ(eng.store().GetInt(DailyRewardHandler::_prefNameId, -1), 0);
}

TEST_F(DailyRewardHandlerTest, WithoutAWindowTheDueTimeStillMovesAndIsSaved) {
    Start(false);
    clock.Advance(seconds(5));
    DailyRewardHandler& handler = Start(false);
    EXPECT_FALSE(WindowShown());
    // The reward counts as waiting without a window to show it, and the due time moves as usual.
    EXPECT_TRUE(handler.waitingReward());
    EXPECT_EQ(std::chrono::floor<seconds>(SavedDueTime()), std::chrono::floor<seconds>(clock.LocalNow() + kDay));
}

TEST_F(DailyRewardHandlerTest, ASlotOfAnotherTypeIsHidden) {
    DailyRewardHandler& handler = Start();
    auto& window = *Find("Daily").GetComponent<game::RewardUIProvider>();
    game::Reward gem;
    gem.type = ERewardType::diamonds;
    gem.amount = 2.5f;
    const std::vector<game::Reward> gems{gem};
    // The list holds gems only, so the coins slot finds no reward of its type and is hidden.
    window.SetRewards(&gems);
    EXPECT_FALSE(Find("Window/Coins").activeSelf());
    EXPECT_TRUE(Find("Window/Gems").activeSelf());
    // The fraction uses the display separator in force, so the expected text is built with it
    // instead of a fixed point.
    EXPECT_EQ(Find("Window/Gems").children()[0]->GetComponent<engine::Text>()->text(),
              std::string("2") + game::ScalableCurrency::DisplayDecimalSeparator() + "5");
    window.SetRewards(nullptr);  // nothing happens
    EXPECT_TRUE(Find("Window/Gems").activeSelf());
    (void)handler;
}

TEST_F(DailyRewardHandlerTest, AnUnreadableSavedDateCountsAsMissing) {
    for (const char* saved : {"tomorrow", "", "99999999999999999999999", "-1"}) {
        SCOPED_TRACE(saved);
        // The store outlives each start, so this overwrites the readable time that the previous
        // case's start wrote.
        eng.store().SetString(DailyRewardHandler::_prefNameTime, saved);
        engine::LogCapture log;
        DailyRewardHandler& handler = Start();
        EXPECT_FALSE(handler.waitingReward());
        EXPECT_TRUE(log.Contains("daily_reward_time")) << log.Text();
        // The result is that of a first launch: the unreadable text is replaced by a due time one
        // second ahead.
        EXPECT_EQ(std::chrono::floor<seconds>(SavedDueTime()), std::chrono::floor<seconds>(clock.LocalNow() + seconds(1)));
    }
}

TEST_F(DailyRewardHandlerTest, ClockMovedBackNeitherPaysEarlyNorLocksTheCycle) {
    Start();
    clock.Advance(seconds(5));
    // Claims day one, which saves index 1, and moves on to the next day; the claim below then
    // saves index 2.
    ClaimAndComeBackTomorrow(Start());
    DailyRewardHandler& claimed = Start();
    ASSERT_TRUE(claimed.waitingReward());
    claimed.ClaimReward();
    // Set back by a year: no reward now, and one a day later instead of a year.
    clock.Advance(-hours(24 * 365));
    engine::LogCapture log;
    // The saved due time is now about 366 days ahead. This start brings it back to one day from
    // the changed clock.
    EXPECT_FALSE(Start().waitingReward());
    EXPECT_TRUE(log.Contains("behind the saved daily reward time")) << log.Text();
    clock.Advance(hours(2));
    EXPECT_FALSE(Start().waitingReward());
    // With the two hours above this makes 26 since the corrected start, past the 24 needed. The
    // reward offered is index 2, so the jump neither skipped nor repeated a day.
    clock.Advance(kDay);
    DailyRewardHandler& next = Start();
    ASSERT_TRUE(next.waitingReward());
    EXPECT_EQ(next.currentRewardId(), 2u);
}

TEST_F(DailyRewardHandlerTest, ClockMovedYearsAheadPaysOneRewardAndSavesWhatTheNextLaunchReads) {
    Start();
    clock.Advance(hours(24 * 365 * 30));
    DailyRewardHandler& far = Start();
    ASSERT_TRUE(far.waitingReward());
    far.ClaimReward();
    // Thirty years of missed days pay once: the start that offered the reward set the due time
    // from the current clock, so another start right away finds nothing due.
    EXPECT_FALSE(Start().waitingReward());
    EXPECT_EQ(std::chrono::floor<seconds>(SavedDueTime()) - std::chrono::floor<seconds>(clock.LocalNow()),
              std::chrono::floor<seconds>(kDay) - seconds(0));
}

TEST_F(DailyRewardHandlerTest, AClockJumpDuringPlayOffersNothingUntilTheNextStart) {
    Start();
    clock.Advance(seconds(5));
    DailyRewardHandler& handler = Start();
    handler.ClaimReward();
    clock.Advance(hours(24 * 3));
    // The due time passed two days ago, but ticks do not compare it with the clock again; that
    // happens at a start.
    for (int i = 0; i < 50; ++i) eng.Tick(0.02f);
    EXPECT_FALSE(handler.waitingReward());
    handler.ClaimReward();  // nothing waits: nothing paid
    EXPECT_EQ(handler.currentRewardId(), 1u);
    // The time that passed is not lost: the next start sees the due time behind the clock and
    // makes the offer.
    EXPECT_TRUE(Start().waitingReward());
}

TEST(DDailyRewardsTest, BadTablesNameTheFileAndField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message has to hold the file name and the place of the error. A missing amount and an
    // amount of 0 are reported under the same field path, and an unknown key is an error too.
    const Case cases[] = {
        {R"({})", "productsForEachDay"},
        {R"({"productsForEachDay": []})", "at least one day"},
        {R"({"productsForEachDay": [{"type": "rubies", "amount": 1}]})", "productsForEachDay[0].type"},
        {R"({"productsForEachDay": [{"type": "coins", "amount": 0}]})", "productsForEachDay[0].amount"},
        {R"({"productsForEachDay": [{"type": "coins"}]})", "productsForEachDay[0].amount"},
        {R"({"productsForEachDay": [{"type": "coins", "amount": 5, "extra": 1}]})", "extra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            game::DDailyRewards::FromJson(nlohmann::json::parse(c.json), "Configs/DailyRewards/X.json");
            // Reached when FromJson returns without throwing, which is the failure here.
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("Configs/DailyRewards/X.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(RewardUIProviderTest, AmountsArePlainDecimals) {
    // Amounts are written out in full without grouping or a shortened form, so 80000 stays
    // "80000". The very large one is compared with the currency's own display text.
    EXPECT_EQ(game::RewardUIProvider::AmountText(50.0f), "50");
    EXPECT_EQ(game::RewardUIProvider::AmountText(80000.0f), "80000");
    EXPECT_EQ(game::RewardUIProvider::AmountText(1500000.0f), "1500000");
    EXPECT_EQ(game::RewardUIProvider::AmountText(1.6e14f), game::ScalableCurrency(1.6e14f).ToDisplayString(
                                                               game::ScalableCurrency::DisplayDecimalSeparator()));
}

}  // namespace
