// The simulator's report (--report DIR, --check-in MINUTES): short headless runs of the real
// game, read back from the CSV files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/app/Application.h"
#include "game/app/SimulatorReport.h"
#include "tests/engine/store/TempFolder.h"

namespace fs = std::filesystem;

namespace game {
namespace {

// A report file held as text, each row keyed by column name, so the tests do not depend on the
// order of columns.
struct Csv {
    std::vector<std::string> columns;
    std::vector<std::map<std::string, std::string>> rows;
    // Throws on a missing row or column and on text that is no number, so an empty cell fails the
    // test instead of counting as zero.
    double Number(std::size_t row, const std::string& column) const { return std::stod(rows.at(row).at(column)); }
};

// Splits at every comma and knows no quotes, so it fits only files whose values contain no commas.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) fields.push_back(field);
    // getline gives no field after a trailing comma: "a,b," yields only a and b. The empty third
    // one is added here, or a row with an empty last cell would look too short.
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

Csv Read(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("no file " + path.string());
    Csv csv;
    std::string line;
    std::getline(in, line);
    csv.columns = Split(line);
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = Split(line);
        // A row of another length would put values under the wrong columns, so it stops the test
        // at once. This includes a blank line, which has no fields.
        if (fields.size() != csv.columns.size()) throw std::runtime_error("ragged row in " + path.string() + ": " + line);
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < fields.size(); ++i) row[csv.columns[i]] = fields[i];
        csv.rows.push_back(row);
    }
    return csv;
}

class SimulatorReportTest : public ::testing::Test {
protected:
    // Runs the real application on the fixture's save and report folder and returns its exit code.
    // The caller gives only what differs, such as the length of the run.
    int Run(std::vector<std::string> args) {
        for (const char* a : {"--headless", "--autoplay", "--store"}) args.emplace_back(a);
        args.push_back((root.Path() / "save.db").string());
        args.emplace_back("--report");
        args.push_back(report.string());
        // Holds the log of the run until the application is done.
        engine::LogCapture log;
        return Application(ApplicationOptions::Parse(args)).Run();
    }
    // Every row: the restaurant's balance is its start, plus what was earned, less what was spent
    // (amounts are floats of about seven digits).
    static void ExpectCoinsAddUp(const Csv& timeline) {
        ASSERT_FALSE(timeline.rows.empty());
        for (std::size_t i = 0; i < timeline.rows.size(); ++i) {
            const double expected =
                timeline.Number(i, "coins_at_start") + timeline.Number(i, "earned") - timeline.Number(i, "spent");
            // The tolerance grows with the amounts, because floats lose absolute precision as they
            // grow. With 200000 earned and 100000 spent, the balance may be off by 3 coins. The
            // lower bound of 1 keeps the tolerance above zero in the first rows, where nothing has
            // moved yet.
            const double scale = std::max(1.0, timeline.Number(i, "earned") + timeline.Number(i, "spent"));
            EXPECT_NEAR(timeline.Number(i, "coins"), expected, 1e-5 * scale)
                << "at " << timeline.rows[i].at("time");
        }
    }

    engine::test::TempFolder root;
    fs::path report = root.Path() / "report";
};

// Compares the three files with each other as well as with fixed values, so a purchase missing
// from one of them shows up as a sum that does not match.
TEST_F(SimulatorReportTest, AGreedyRunWritesItsTimelinePurchasesAndRestaurant) {
    ASSERT_EQ(Run({"--seconds", "240"}), 0);
    const Csv timeline = Read(report / "timeline.csv");
    const Csv purchases = Read(report / "purchases.csv");
    const Csv restaurants = Read(report / "restaurants.csv");
    EXPECT_EQ(timeline.columns, SimulatorReport::TimelineColumns());
    EXPECT_EQ(purchases.columns, SimulatorReport::PurchaseColumns());
    EXPECT_EQ(restaurants.columns, SimulatorReport::RestaurantColumns());

    // A row every ten seconds of play.
    EXPECT_NEAR(static_cast<double>(timeline.rows.size()), 24.0, 1.0);
    // Rows are written on frames, so the step between two of them is ten seconds only to within a
    // few frames.
    EXPECT_NEAR(timeline.Number(1, "time") - timeline.Number(0, "time"), 10.0, 0.05);
    ExpectCoinsAddUp(timeline);
    EXPECT_EQ(timeline.rows.back().at("scene"), "Level 0");
    EXPECT_GT(timeline.Number(timeline.rows.size() - 1, "customers_served"), 0);
    EXPECT_GE(timeline.Number(timeline.rows.size() - 1, "level_coffee"), 2);

    // The first purchase opens the coffee line; every coin purchase is in the spending.
    ASSERT_GE(purchases.rows.size(), 2u);
    EXPECT_EQ(purchases.rows[0].at("kind"), "open");
    EXPECT_EQ(purchases.rows[0].at("item"), "coffee");
    EXPECT_EQ(purchases.rows[1].at("kind"), "upgrade");
    EXPECT_EQ(purchases.rows[1].at("level"), "2");
    // A purchase made after the last timeline row is in purchases.csv but not yet in that row's
    // spending, so the sum below stops at this time.
    const double lastRow = timeline.Number(timeline.rows.size() - 1, "time");
    double coinsPaid = 0;
    for (std::size_t i = 0; i < purchases.rows.size(); ++i) {
        // "other" would mean a purchase that the report could not put under a known kind.
        EXPECT_NE(purchases.rows[i].at("kind"), "other") << "purchase " << i;
        // Only coins count here, since the spent column follows the coin balance.
        if (purchases.rows[i].at("currency") == "coins" && purchases.Number(i, "time") <= lastRow)
            coinsPaid += purchases.Number(i, "price");
    }
    EXPECT_NEAR(timeline.Number(timeline.rows.size() - 1, "spent"), coinsPaid, 1e-5 * coinsPaid);

    ASSERT_EQ(restaurants.rows.size(), 1u);
    EXPECT_EQ(restaurants.rows[0].at("scene"), "Level 0");
    EXPECT_EQ(restaurants.rows[0].at("finished_after"), "") << "not finished in four minutes";
    EXPECT_NE(restaurants.rows[0].at("first_upgrade_after"), "");
    EXPECT_GE(restaurants.Number(0, "upgrades"), 1);
}

TEST_F(SimulatorReportTest, APlayerWhoChecksInIsAwayBetweenVisitsAndIsPaidForTheTimeAway) {
    // Every two minutes: a minute of play, a minute away, three launches in five minutes.
    ASSERT_EQ(Run({"--seconds", "300", "--check-in", "2"}), 0);
    const Csv timeline = Read(report / "timeline.csv");
    ExpectCoinsAddUp(timeline);
    bool rowsWhileAway = false;
    // The -1 means that no row after the return was seen yet. It lets the loop keep the first such
    // row, while earnedAtLeaving is overwritten until the last row of the first visit.
    double earnedAtLeaving = 0, earnedOnReturn = -1;
    for (std::size_t i = 0; i < timeline.rows.size(); ++i) {
        const double t = timeline.Number(i, "time");
        // The bounds leave a second on either side of the minute away, so a row written right at
        // leaving or returning does not count.
        if (t > 61 && t < 119) rowsWhileAway = true;
        if (t <= 60.1) earnedAtLeaving = timeline.Number(i, "earned");
        if (t > 120 && earnedOnReturn < 0) earnedOnReturn = timeline.Number(i, "earned");
    }
    EXPECT_FALSE(rowsWhileAway);
    // Nothing is played between these two rows except the first moments after the return, so the
    // rise comes mainly from the pay for the time away.
    EXPECT_GT(earnedOnReturn, earnedAtLeaving) << "the minute away pays offline revenue";
    // The visits start at 0, 120 and 240 s, so a row after 240 s shows that the third launch
    // happened and went on with the same timeline.
    EXPECT_GT(timeline.Number(timeline.rows.size() - 1, "time"), 240.0);

    const Csv restaurants = Read(report / "restaurants.csv");
    ASSERT_EQ(restaurants.rows.size(), 1u) << "a launch in the same restaurant is no new restaurant";
    // The time away is about 60 s, and 55 leaves room for a purchase made shortly before leaving
    // or after returning.
    EXPECT_GE(restaurants.Number(0, "longest_wait"), 55.0) << "the wait over the time away counts";
    EXPECT_GT(restaurants.Number(0, "share_in_long_waits"), 0.0);
}

TEST(SimulatorReportOptions, GoWithAHeadlessAutoplayer) {
    const ApplicationOptions o =
        ApplicationOptions::Parse({"--headless", "--autoplay", "--report", "out", "--check-in", "10"});
    EXPECT_EQ(o.report, "out");
    EXPECT_EQ(o.checkInMinutes, 10.0);
    // The first four have a value that is empty, zero, no number or too large. The next two lack
    // --autoplay or --headless, and the last joins a report with a screenshot, which do not go
    // together.
    const std::vector<std::vector<std::string>> bad = {
        {"--headless", "--autoplay", "--report", ""},
        {"--headless", "--autoplay", "--check-in", "0"},
        {"--headless", "--autoplay", "--check-in", "soon"},
        {"--headless", "--autoplay", "--check-in", "1e9"},
        {"--headless", "--report", "out"},
        {"--autoplay", "--check-in", "10"},
        {"--headless", "--autoplay", "--report", "out", "--screenshot", "x.png"},
    };
    for (const auto& args : bad) EXPECT_THROW(ApplicationOptions::Parse(args), std::invalid_argument) << args.back();
}

TEST(SimulatorReportOptions, AFolderThatCannotBeMadeFailsTheRun) {
    engine::test::TempFolder root;
    // A plain file stands where the report's parent folder would have to be, so creating
    // "file/report" cannot succeed on any platform. The run must then end with the exit code for a
    // failed start and not play on without a report.
    std::ofstream(root.Path() / "file") << "not a folder";
    engine::LogCapture log;
    EXPECT_EQ(Application(ApplicationOptions::Parse({"--headless", "--autoplay", "--seconds", "1", "--store",
                                                     (root.Path() / "save.db").string(), "--report",
                                                     (root.Path() / "file" / "report").string()}))
                  .Run(),
              Application::kExitCannotStart);
}

}  // namespace
}  // namespace game
