// Offline revenue, the offer schedule and doubled income of the currency controller, on a
// virtual device clock.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game/common/PackedDateTime.h"
#include "game/config/DLevelSettings.h"
#include "game/config/LevelSettingsProvider.h"
#include "game/economy/CurrencyController.h"
#include "game/economy/CurrencyControllerUIProvider.h"
#include "game/ui/OfflineRevenueWindow.h"

namespace game {
namespace {

using namespace std::chrono_literals;
constexpr ECurrencyType coins = ECurrencyType::coins;

// A restaurant earning a fixed amount per hour, with fixed offline boosters.
class EstimatingController : public CurrencyController {
public:
    // Launch copies the fixture's values over these defaults before the first tick, so a test
    // changes the fixture's fields, not these.
    float perHour = 100.0f;
    float cap = 4.0f;
    float multiplier = 1.0f;

protected:
    // Fixed figures replace the estimate, so each expected amount is plain arithmetic: hours paid
    // × perHour × multiplier.
    ScalableCurrency AverageRevenuePerHour() const override { return ScalableCurrency(perHour); }
    float OfflineTimeCap() const override { return cap; }
    float OfflineMultiplier() const override { return multiplier; }
};

// Records what the controller hands to the view.
class RecordingView : public CurrencyControllerUIProvider {
public:
    void ShowCurrencyCounter(ECurrencyType) override {}
    void HideCurrencyCounter(ECurrencyType) override {}
    void UpdateOfflineRevenueWindow(const ScalableCurrency& amount, HoursMinutes current, HoursMinutes least,
                                    HoursMinutes most) override {
        // The amount is kept as text, so comparisons use the same ToString form that Coins()
        // returns.
        windows.push_back({amount.ToString(), current, least, most});
    }
    void ShowAddOffer(EAdOfferType type, float value, float time) override {
        // Builds one line per offer, such as "double 5 min for 150 s". The casts drop any
        // fraction, so 5.9 minutes would be recorded as 5.
        offers.push_back(std::string(ToString(type)) + " " + std::to_string(static_cast<int>(value)) + " min for " +
                         std::to_string(static_cast<int>(time)) + " s");
    }
    void ShowAddOffer(EAdOfferType type, const ScalableCurrency& value, float time) override {
        // The lump-sum overload writes the amount without a unit, so the two kinds of offer differ
        // in their text as well as in their type name.
        offers.push_back(std::string(ToString(type)) + " " + value.ToString() + " for " +
                         std::to_string(static_cast<int>(time)) + " s");
    }
    struct Window {
        std::string amount;
        HoursMinutes current, least, most;
    };
    // Both lists grow in call order and are not cleared, so the sizes checked below count
    // everything since the view was created in Launch.
    std::vector<Window> windows;
    std::vector<std::string> offers;

protected:
    void ShowAmount(ECurrencyType, const ScalableCurrency&) override {}
};

// Plays one device life per Restart. The order is Restart, then the cap, multiplier and perHour
// fields, then LeftAgo if there was an earlier session, then Launch. Restart discards the store
// that LeftAgo writes to, and Launch reads the fields once. The view and controller pointers
// belong to the engine of the last Launch and must not be used between a Restart and the next
// Launch.
class OfflineRevenueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag is static and belongs to no engine, so it is cleared before and after each test
        // to keep one test's boost from doubling another's payments.
        CurrencyController::SetDoubleIncomeActive(false);
        Restart();
    }
    // A fresh device and save.
    void Restart() {
        // Without this reset the new engine would be built while the old one still exists, and the
        // old one's teardown would run after the new one's setup.
        _eng.reset();
        _eng = std::make_unique<engine::Engine>();
        // The clock comes from the new engine, so the pointer has to be fetched again after every
        // restart.
        clock = &eng().UseVirtualClock();
    }
    engine::Engine& eng() { return *_eng; }
    void TearDown() override { CurrencyController::SetDoubleIncomeActive(false); }

    // Brings up the controller in a restaurant of `level`, as the task manager's signal does.
    void Launch(int level = 0) {
        auto settings = std::make_shared<DLevelSettings>();
        settings->setLevel(level);
        engine::GameObject& levelObject = eng().CreateObject("Level Settings");
        auto& provider = levelObject.AddComponent<LevelSettingsProvider>();
        provider.setLevelSettings(settings);
        // The level settings are in place before the controller is created, and the level decides
        // whether offers are made: level 0 gets none.
        provider.SetSettings();
        engine::GameObject& object = eng().CreateObject("Currency");
        view = &object.AddComponent<RecordingView>();
        controller = &object.AddComponent<EstimatingController>();
        controller->cap = cap;
        controller->multiplier = multiplier;
        controller->perHour = perHour;
        // The view is connected before the first tick, so nothing the controller shows from then
        // on is missed.
        controller->setUIProvider(view);
        eng().Tick(0.02f);
        // Coins start from zero, so on a fresh save Coins() shows exactly what the controller has
        // paid.
        CurrencyController::ApplyLevelSettings({coins}, {{coins, 0.0f}});
        // An offline revenue window, if one is due, has been recorded by the time this returns;
        // tests look at view->windows right after Launch.
        controller->InitializeOnFirstRun();
    }
    void LeftAgo(std::chrono::system_clock::duration away) {
        // The quit time is saved first and the clock moved afterwards, so `away` is the gap the
        // next launch sees. A negative value leaves the saved time ahead of the clock.
        eng().store().SetString("quit_time", PackedDateTime::LocalNow(*clock).ToString());
        clock->Advance(away);
    }
    // One frame, `later` after the previous one.
    void Frame(std::chrono::duration<double> later = 0s) {
        // The clock moves before the tick, so the controller sees the new time in this frame. The
        // tick itself stays 0.02 s however far the clock jumps, which shows that offers and boosts
        // are timed by the clock and not by summed frame times.
        clock->Advance(later);
        eng().Tick(0.02f);
    }
    std::string Coins() const { return CurrencyController::GetCurrentBalance(coins).ToString(); }

    std::unique_ptr<engine::Engine> _eng;
    engine::VirtualClock* clock = nullptr;
    // Copied into the controller by Launch; a change made after that has no effect until the next
    // Launch.
    float cap = 4.0f, multiplier = 1.0f, perHour = 100.0f;
    RecordingView* view = nullptr;
    EstimatingController* controller = nullptr;
};

TEST_F(OfflineRevenueTest, TimeAwayBecomesTheWindowsFigures) {
    struct Case {
        const char* name;
        std::chrono::system_clock::duration away;
        float cap, multiplier;
        bool opens;
        HoursMinutes current, most;
        float hoursPaid;  // times the multiplier and 100 an hour
        // Minutes away divided by the cap shown in minutes, held at 1: 2 h 30 min of 4 h gives 150
        // / 240 = 0.625.
        float bar;
    };
    // Payment stops at the cap, but the time shown does not: 30 h away pays 4 × 100 = 400 and
    // still reads 30 h. A cap of 2.5 h pays 2.5 hours, while the window shows the cap as 2 h 0
    // min. Under a minute away opens nothing.
    const std::vector<Case> cases = {
        {"59 seconds", 59s, 4.0f, 1.0f, false, {}, {}, 0.0f, 0.0f},
        {"1 minute", 1min, 4.0f, 1.0f, true, {0, 1}, {4, 0}, 1.0f / 60.0f, 1.0f / 240.0f},
        {"2 h 30 min, cap 4 h", 2h + 30min, 4.0f, 2.0f, true, {2, 30}, {4, 0}, 2.5f, 150.0f / 240.0f},
        {"30 h, cap 4 h", 30h, 4.0f, 1.0f, true, {30, 0}, {4, 0}, 4.0f, 1.0f},
        {"3 h, cap 2.5 h", 3h, 2.5f, 1.0f, true, {3, 0}, {2, 0}, 2.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        cap = c.cap;
        multiplier = c.multiplier;
        LeftAgo(c.away);
        Launch();
        // Asserted rather than expected, because the lines below index the first window.
        ASSERT_EQ(view->windows.size(), c.opens ? 1u : 0u);
        if (!c.opens) continue;
        const RecordingView::Window& w = view->windows[0];
        EXPECT_EQ(w.amount, ScalableCurrency(100.0f * c.hoursPaid * c.multiplier).ToString());
        EXPECT_EQ(w.current, c.current);
        EXPECT_EQ(w.least, (HoursMinutes{0, 0}));
        EXPECT_EQ(w.most, c.most);
        EXPECT_FLOAT_EQ(OfflineRevenueWindow::BarValue(w.current, w.least, w.most), c.bar);
        // The placeholders are filled without padding, so one minute reads "0 h 1 min".
        EXPECT_EQ(OfflineRevenueWindow::TimeText("{hours} h {minutes} min", w.current),
                  std::to_string(c.current.hours) + " h " + std::to_string(c.current.minutes) + " min");
    }
}

TEST_F(OfflineRevenueTest, NoSavedTimeOrNoEstimateOpensNothing) {
    // No LeftAgo comes before this launch, so the fresh store holds no quit time.
    Launch();
    EXPECT_TRUE(view->windows.empty());

    Restart();
    // Two hours at 0 an hour come to 0, and a window offering nothing is not opened.
    perHour = 0.0f;
    LeftAgo(2h);
    Launch();
    EXPECT_TRUE(view->windows.empty());
}

TEST_F(OfflineRevenueTest, AnUnreadableQuitTimeCountsAsMissingAndIsLogged) {
    // Text that is no number and a number too long for 64 bits are treated alike: the launch goes
    // on without a window.
    for (const char* saved : {"yesterday", "", "99999999999999999999999"}) {
        SCOPED_TRACE(saved);
        Restart();
        eng().store().SetString("quit_time", saved);
        // Created before Launch to catch the line written during it, and anew for each case so an
        // earlier case's line cannot satisfy the check.
        engine::LogCapture log;
        ASSERT_NO_THROW(Launch());
        EXPECT_TRUE(view->windows.empty());
        EXPECT_TRUE(log.Contains("quit_time")) << log.Text();
    }
}

TEST_F(OfflineRevenueTest, AClockThatWentBackPaysNothingAndIsLogged) {
    LeftAgo(0s);
    clock->Advance(-3h);
    engine::LogCapture log;
    Launch();
    EXPECT_TRUE(view->windows.empty());
    EXPECT_TRUE(log.Contains("behind the saved quit time")) << log.Text();
    eng().Quit();
    EXPECT_EQ(eng().store().GetString("currencies_coins", "<none>"), "0");
}

TEST_F(OfflineRevenueTest, PaymentOnCloseDoubledOnceAndOnQuitOnlyIfStillOpen) {
    struct Case {
        const char* name;
        bool doubled, closed;
        const char* paid;  // 2 h at 100 an hour
    };
    // Two hours at 100 make 200, and doubling before the close makes 400. Closing pays at once;
    // with the window still open, the payment is made on quit.
    for (const Case& c : {Case{"closed", false, true, "200"}, Case{"doubled, then closed", true, true, "400"},
                          Case{"quit with the window open", false, false, "200"}}) {
        SCOPED_TRACE(c.name);
        Restart();
        LeftAgo(2h);
        Launch();
        ASSERT_EQ(view->windows.size(), 1u);
        if (c.doubled) view->SendDoubleOfflineRevenue();
        if (c.closed) {
            view->CloseOfflineRevenueWindow();
            EXPECT_EQ(Coins(), c.paid);
        }
        // The launch's figure includes the doubling and is still there after the payment, so it
        // cannot serve as a sign that the money is yet to be paid.
        EXPECT_EQ(controller->offlineRevenueOfLaunch()->ToString(), c.paid);
        eng().Quit();
        // The saved balance equals one payment. If quitting paid again after a close, the first
        // case would save 400 instead of 200.
        EXPECT_EQ(eng().store().GetString("currencies_coins", "<none>"), c.paid);
        EXPECT_TRUE(eng().store().HasKey("quit_time"));
    }
}

TEST_F(OfflineRevenueTest, PausingWritesTheQuitTimeAndResumingDoesNot) {
    Launch();
    eng().SetApplicationPaused(true);
    const std::string paused = eng().store().GetString("quit_time", "");
    EXPECT_EQ(paused, PackedDateTime::LocalNow(*clock).ToString());
    // Time passes during the pause, so a second write on resuming would give a different text.
    clock->Advance(10min);
    eng().SetApplicationPaused(false);
    EXPECT_EQ(eng().store().GetString("quit_time", ""), paused);
}

TEST_F(OfflineRevenueTest, OffersAlternateTwoOffsetsApartFromTheFirstFrame) {
    // Level 1, because level 0 makes no offers.
    Launch(1);
    Frame();
    // Ten minutes of 100 an hour.
    EXPECT_EQ(view->offers,
              std::vector<std::string>{"amount " + ScalableCurrency(100.0f / 6.0f).ToString() + " for 150 s"});
    // Offers last 150 s and start two such spans apart, 300 s. At 4 min 59 s the second is not
    // there yet; one second later it is.
    Frame(5min - 1s);
    EXPECT_EQ(view->offers.size(), 1u);
    Frame(1s);
    ASSERT_EQ(view->offers.size(), 2u);
    EXPECT_EQ(view->offers[1], "double 5 min for 150 s");
    Frame(5min);
    ASSERT_EQ(view->offers.size(), 3u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // The third offer is the lump sum again.
    EXPECT_EQ(view->offers[2].rfind("amount ", 0), 0u);
}

TEST_F(OfflineRevenueTest, TakingDoubledIncomeDoublesForItsTimeAndPostponesTheNextOffer) {
    Launch(1);
    Frame();
    Frame(5min);  // the doubled-income offer, at T
    ASSERT_EQ(view->offers.size(), 2u);
    // Taken at T, the boost runs to T + 5 min, and the next offer moves from T + 5 min to T + 10
    // min.
    view->SendEnableDoubleIncome();
    EXPECT_TRUE(CurrencyController::doubleIncomeActive());
    // The flag doubles whatever is put in: 50 becomes 100.
    CurrencyController::PutCurrency(coins, ScalableCurrency(50.0f));
    EXPECT_EQ(Coins(), "100");
    Frame(5min - 1s);
    EXPECT_TRUE(CurrencyController::doubleIncomeActive());
    Frame(1s);  // T + 5 min
    EXPECT_FALSE(CurrencyController::doubleIncomeActive());
    // At T + 9 min 59 s there is still no third offer, although the usual spacing would have shown
    // it at T + 5 min.
    Frame(5min - 1s);
    EXPECT_EQ(view->offers.size(), 2u);
    Frame(1s);  // T + 10 min
    EXPECT_EQ(view->offers.size(), 3u);
}

TEST_F(OfflineRevenueTest, DoubledIncomeEndsWithTheControllerThatTimesIt) {
    Launch(1);
    view->SendEnableDoubleIncome();
    ASSERT_TRUE(CurrencyController::doubleIncomeActive());
    // Destroying the engine takes the controller with it. The static flag has to be cleared then,
    // or it would stay on with nothing left to time its end.
    Restart();
    EXPECT_FALSE(CurrencyController::doubleIncomeActive());
}

TEST_F(OfflineRevenueTest, TakingTheLumpSumPaysIt) {
    Launch(1);
    Frame();
    view->SendAddIncome();
    // Ten minutes are a sixth of an hour, so the lump sum is 100 / 6, compared as text.
    EXPECT_EQ(Coins(), ScalableCurrency(100.0f / 6.0f).ToString());
}

TEST_F(OfflineRevenueTest, NoOffersInLevelZero) {
    Launch(0);
    // Half an hour in one-minute frames, six times the spacing at which level 1 gets its offers.
    for (int minute = 0; minute < 30; ++minute) Frame(1min);
    EXPECT_TRUE(view->offers.empty());
}

TEST_F(OfflineRevenueTest, AZeroEstimateSkipsTheLumpSumTurnAndTheDoubledOfferComesNextFrame) {
    perHour = 0.0f;
    Launch(1);
    Frame();
    EXPECT_TRUE(view->offers.empty());
    // No time passes between these two frames. The empty lump-sum turn is used up in the first,
    // and the doubled offer follows without the five-minute wait.
    Frame();
    EXPECT_EQ(view->offers, std::vector<std::string>{"double 5 min for 150 s"});
}

// ---- a device clock that lies -----------------------------------------------------------

constexpr auto kYear = 24h * 365;
// Years of 365 days, without leap days, converted to the clock's own duration so they can be added
// to its time points.
engine::SystemTimePoint::duration Years(int n) {
    return std::chrono::duration_cast<engine::SystemTimePoint::duration>(kYear * n);
}

TEST_F(OfflineRevenueTest, AQuitTimeAheadOfTheClockPaysNothingAndTheNextQuitAndLaunchWorkAgain) {
    struct Case {
        const char* name;
        std::chrono::system_clock::duration back;
    };
    for (const Case& c : {Case{"clock set back 3 days", -72h}, Case{"quit time 30 years ahead", -Years(30)}}) {
        SCOPED_TRACE(c.name);
        Restart();
        // The negative distance moves the clock behind the quit time just saved.
        LeftAgo(c.back);
        engine::LogCapture log;
        Launch();
        EXPECT_TRUE(view->windows.empty());
        EXPECT_TRUE(log.Contains("behind the saved quit time")) << log.Text();
        eng().Quit();
        EXPECT_EQ(eng().store().GetString("currencies_coins", "<none>"), "0");
        const std::string written = eng().store().GetString("quit_time", "");
        // Quitting replaces the time that lay ahead with the current one. If the old value stayed,
        // launches would pay nothing until the clock caught up with it.
        EXPECT_EQ(written, PackedDateTime::LocalNow(*clock).ToString());
        // The launch after that, two hours later on the same clock, pays as usual.
        const engine::SystemTimePoint quitAt = clock->UtcNow();
        // Restart brings an empty store and another clock, so the quit time and the moment of
        // quitting are kept in locals and put back by hand.
        Restart();
        clock->Set(quitAt + 2h);
        eng().store().SetString("quit_time", written);
        Launch();
        ASSERT_EQ(view->windows.size(), 1u);
        EXPECT_EQ(view->windows[0].current, (HoursMinutes{2, 0}));
        EXPECT_EQ(view->windows[0].amount, "200");
    }
}

TEST_F(OfflineRevenueTest, YearsAwayPayTheCapAndShowTheWholeTime) {
    const engine::SystemTimePoint today = engine::VirtualClock().UtcNow();
    struct Case {
        const char* name;
        engine::SystemTimePoint quitAt, launchAt;
    };
    const std::vector<Case> cases = {
        {"3 years", today, today + Years(3)},
        {"200 years", today, today + Years(200)},
        // A clock set to the 18th century at quit: further from today than the clock's nanoseconds span.
        {"quit in 1700", engine::SystemTimePoint{} - Years(270), today},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        clock->Set(c.quitAt);
        // Saves the quit time at quitAt without moving the clock, which is then set directly to
        // the launch time.
        LeftAgo(0s);
        clock->Set(c.launchAt);
        Launch();
        ASSERT_EQ(view->windows.size(), 1u);
        const RecordingView::Window& w = view->windows[0];
        EXPECT_EQ(w.amount, "400");  // four hours, the cap
        // Both points are cut to whole seconds before subtracting. The gap from 1700 does not fit
        // in nanoseconds, but it does in seconds.
        const auto seconds = std::chrono::floor<std::chrono::seconds>(c.launchAt.time_since_epoch()) -
                             std::chrono::floor<std::chrono::seconds>(c.quitAt.time_since_epoch());
        // The hours are not held to the cap: three years show as 3 × 365 × 24 = 26280 h beside a
        // payment for four.
        EXPECT_EQ(w.current.hours, seconds.count() / 3600);
        EXPECT_GT(w.current.hours, 0);
        EXPECT_EQ(w.current.minutes, seconds.count() / 60 % 60);
        EXPECT_FLOAT_EQ(OfflineRevenueWindow::BarValue(w.current, w.least, w.most), 1.0f);
        eng().Quit();
        EXPECT_EQ(eng().store().GetString("quit_time", ""), PackedDateTime::LocalNow(*clock).ToString());
    }
}

TEST_F(OfflineRevenueTest, AClockSetBackDuringPlayNeitherStopsTheOffersNorStretchesDoubledIncome) {
    struct Case {
        const char* name;
        std::chrono::system_clock::duration back;
    };
    for (const Case& c : {Case{"1 minute", 1min}, Case{"3 days", 72h}, Case{"2 years", Years(2)}}) {
        SCOPED_TRACE(c.name);
        Restart();
        CurrencyController::SetDoubleIncomeActive(false);
        Launch(1);
        Frame();
        Frame(5min);  // the doubled-income offer, taken
        ASSERT_EQ(view->offers.size(), 2u);
        view->SendEnableDoubleIncome();
        // The distances in this table are positive and are subtracted here, unlike the negative
        // ones passed to LeftAgo above.
        clock->Advance(-c.back);
        // A frame without added time lets the controller notice the jump; the boost and the
        // schedule count from this moment.
        Frame();
        EXPECT_TRUE(CurrencyController::doubleIncomeActive());
        // Set back one minute, an end time left as it was would be six minutes away. The boost has
        // to be over after five.
        Frame(5min);  // at most the boost's length, counted from the jump
        EXPECT_FALSE(CurrencyController::doubleIncomeActive());
        // The schedule starts again from the jump: the next offer within two offsets, then as usual.
        ASSERT_EQ(view->offers.size(), 3u);
        EXPECT_EQ(view->offers[2].rfind("amount ", 0), 0u);
        Frame(5min);
        EXPECT_EQ(view->offers.size(), 4u);
    }
}

TEST_F(OfflineRevenueTest, AClockJumpingYearsForwardDuringPlayEndsDoubledIncomeAndOffersGoOn) {
    Launch(1);
    Frame();
    Frame(5min);
    ASSERT_EQ(view->offers.size(), 2u);
    view->SendEnableDoubleIncome();
    // Three years pass in one frame. The boost ends, and one offer appears, not one for each five
    // minutes skipped.
    Frame(Years(3));
    EXPECT_FALSE(CurrencyController::doubleIncomeActive());
    EXPECT_EQ(view->offers.size(), 3u);
    CurrencyController::PutCurrency(coins, ScalableCurrency(50.0f));
    EXPECT_EQ(Coins(), "50");
    Frame(5min);
    EXPECT_EQ(view->offers.size(), 4u);
    eng().Quit();
    EXPECT_EQ(eng().store().GetString("quit_time", ""), PackedDateTime::LocalNow(*clock).ToString());
}

}  // namespace
}  // namespace game
