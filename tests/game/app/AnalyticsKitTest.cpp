/*
 * Checks how the analytics manager is created, where its reports go and what happens when a
 * template or a write fails. Each test builds its own engine, gets the manager from
 * AnalyticsKit::StartUp and then looks at the objects, the captured log or the report file. Tests
 * that send events first point the manager at a temporary folder, so the report path is known and
 * goes away with the test. The template tests put a VRManager.json into the engine's resource
 * folder before StartUp.
 */
#include "game/app/AnalyticsKit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "game/app/AnalyticsManager.h"
#include "game/common/GameVersion.h"
#include "tests/engine/store/TempFolder.h"

namespace {

using game::AnalyticsKit;
using game::AnalyticsManager;
namespace fs = std::filesystem;

// A missing file gives an empty vector. A blank or half-written line makes parse throw, so the
// calling test fails.
std::vector<nlohmann::json> ReadLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(AnalyticsKitTest, StartUpCreatesOneManagerThatSurvivesSceneLoads) {
    engine::Engine eng;
    EXPECT_EQ(AnalyticsKit::Manager(eng), nullptr);
    AnalyticsManager& manager = AnalyticsKit::StartUp(eng);
    EXPECT_EQ(manager.gameObject().name(), "VRManager");
    EXPECT_EQ(&AnalyticsKit::StartUp(eng), &manager);
    // The loaded scene has no manager of its own, so the one found afterwards can only be the
    // earlier object.
    eng.LoadSceneFromJson("Loading", R"({ "objects": [ { "id": 1, "name": "Bar" } ] })", "loading.json");
    EXPECT_EQ(AnalyticsKit::Manager(eng), &manager);
    EXPECT_EQ(eng.persistentScene().Find("VRManager"), &manager.gameObject());
    EXPECT_EQ(eng.FindObjectsOfType<AnalyticsManager>(true).size(), 1u);
}

TEST(AnalyticsKitTest, ReportsGoToTheLogAndAreAppendedAsJsonLines) {
    engine::test::TempFolder temp;
    engine::Engine eng;
    // With a set clock the "time" field can be compared as exact text.
    eng.UseVirtualClock().Set(engine::SystemTimePoint{std::chrono::seconds(1767225600)});  // 2026-01-01 UTC
    AnalyticsManager& manager = AnalyticsKit::StartUp(eng);
    manager.SetReportFolder(temp.Path());
    // The temporary stream closes at the end of this statement, so the line is on disk before the
    // manager appends.
    std::ofstream(temp.Path() / "analytics.jsonl") << R"({"event":"earlier"})" << '\n';

    engine::LogCapture log;
    manager.GameStarted(3);
    manager.GameFinished(true, 0.0f);
    EXPECT_TRUE(log.Contains("Analytics: game started, level 3")) << log.Text();
    EXPECT_TRUE(log.Contains("Analytics: game finished, level complete yes, score 0.0")) << log.Text();

    const std::vector<nlohmann::json> lines = ReadLines(manager.ReportFile());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "earlier");  // nothing earlier is lost
    EXPECT_EQ(lines[1]["event"], "game_started");
    EXPECT_EQ(lines[1]["level"], 3);
    EXPECT_EQ(lines[1]["time"], "2026-01-01T00:00:00Z");
    EXPECT_EQ(lines[1]["version"], game::GameVersion());
    EXPECT_EQ(lines[2]["event"], "game_finished");
    EXPECT_EQ(lines[2]["levelComplete"], true);
    EXPECT_EQ(lines[2]["score"], 0.0);
}

// Writes `marker` lines to `file` until it holds at least `bytes`.
void FillReport(const fs::path& file, const std::string& marker, std::uintmax_t bytes) {
    // Truncating lets the second round start from a fresh file instead of the one-event file left
    // by the first.
    std::ofstream out(file, std::ios::trunc);
    const std::string line = nlohmann::json{{"event", marker}, {"pad", std::string(1000, '.')}}.dump() + '\n';
    // Only whole lines are written, so the file may pass `bytes` by less than one line: with
    // "first" a line is 1027 bytes, and asking for 3000 writes three, 3081 in all.
    for (std::uintmax_t written = 0; written < bytes; written += line.size()) out << line;
}

TEST(AnalyticsKitTest, AFullReportFileBecomesThePreviousOneAndOnlyOneIsKept) {
    engine::test::TempFolder temp;
    engine::Engine eng;
    AnalyticsManager& manager = AnalyticsKit::StartUp(eng);
    manager.SetReportFolder(temp.Path());
    const fs::path file = manager.ReportFile();
    const fs::path previous = temp.Path() / "analytics.jsonl.1";

    // Below the limit the file is appended to.
    FillReport(file, "almost", AnalyticsManager::kMaxReportBytes - 100);
    manager.GameStarted(1);
    EXPECT_EQ(ReadLines(file).back()["event"], "game_started");
    EXPECT_FALSE(fs::exists(previous));

    // The second round finds a previous file already there, which shows that it is replaced.
    for (const std::string marker : {"first", "second"}) {
        FillReport(file, marker, AnalyticsManager::kMaxReportBytes);
        manager.GameStarted(2);
        const std::vector<nlohmann::json> lines = ReadLines(file);
        // The event that meets the full file goes into the new one, so it stands there alone.
        ASSERT_EQ(lines.size(), 1u) << marker;
        EXPECT_EQ(lines[0]["event"], "game_started");
        // The full file is kept as the previous one, replacing the one before it.
        const std::vector<nlohmann::json> kept = ReadLines(previous);
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(kept.front()["event"], marker);
        EXPECT_EQ(kept.back()["event"], marker);
    }
    // Counting the folder's files catches an extra numbered copy under a name not checked above.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temp.Path())) ++files;
    EXPECT_EQ(files, 2u);
}

TEST(AnalyticsKitTest, UnwritableReportFileIsLoggedNotThrown) {
    engine::test::TempFolder temp;
    engine::Engine eng;
    AnalyticsManager& manager = AnalyticsKit::StartUp(eng);
    // Neither folder exists, so the file cannot be opened for appending.
    manager.SetReportFolder(temp.Path() / "missing" / "folder");
    engine::LogCapture log;
    EXPECT_NO_THROW(manager.GameStarted(1));
    EXPECT_TRUE(log.Contains("Analytics: cannot append to")) << log.Text();
}

// The fixture owns the folder, so it outlives the engine that each test keeps as a local.
class AnalyticsTemplateTest : public ::testing::Test {
protected:
    engine::test::TempFolder temp;
    std::unique_ptr<engine::Engine> WithTemplate(const std::string& json) {
        std::ofstream(temp.Path() / "VRManager.json") << json;
        engine::EngineServices services;
        services.resources = std::make_unique<engine::ResourceStore>(temp.Path());
        return std::make_unique<engine::Engine>(std::move(services));
    }
};

TEST_F(AnalyticsTemplateTest, TemplateWithoutAManagerIsAnError) {
    auto eng = WithTemplate(R"({ "objects": [ { "id": 1, "name": "VRManager" } ] })");
    EXPECT_THROW(AnalyticsKit::StartUp(*eng), std::runtime_error);
    EXPECT_EQ(AnalyticsKit::Manager(*eng), nullptr);
}

TEST_F(AnalyticsTemplateTest, ReportFileNameCannotLeaveTheDataFolder) {
    auto eng = WithTemplate(R"({ "objects": [ { "id": 1, "name": "VRManager", "components": [
        { "type": "AnalyticsManager", "fields": { "_reportFileName": "../../.bashrc" } } ] } ] })");
    // The capture starts before StartUp because the name is rejected, and the default one taken,
    // while the template is being built.
    engine::LogCapture log;
    AnalyticsManager& manager = AnalyticsKit::StartUp(*eng);
    EXPECT_TRUE(log.Contains("is not a plain file name")) << log.Text();
    manager.SetReportFolder(temp.Path() / "data");
    EXPECT_EQ(manager.ReportFile(), temp.Path() / "data" / "analytics.jsonl");
}

}  // namespace
