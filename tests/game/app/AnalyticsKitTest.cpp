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
#include "game/app/GameVersion.h"
#include "tests/engine/store/TempFolder.h"

namespace {

using game::AnalyticsKit;
using game::AnalyticsManager;
namespace fs = std::filesystem;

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
    eng.LoadSceneFromJson("Loading", R"({ "objects": [ { "id": 1, "name": "Bar" } ] })", "loading.json");
    EXPECT_EQ(AnalyticsKit::Manager(eng), &manager);
    EXPECT_EQ(eng.persistentScene().Find("VRManager"), &manager.gameObject());
    EXPECT_EQ(eng.FindObjectsOfType<AnalyticsManager>(true).size(), 1u);
}

TEST(AnalyticsKitTest, ReportsGoToTheLogAndAreAppendedAsJsonLines) {
    engine::test::TempFolder temp;
    engine::Engine eng;
    eng.UseVirtualClock().Set(engine::SystemTimePoint{std::chrono::seconds(1767225600)});  // 2026-01-01 UTC
    AnalyticsManager& manager = AnalyticsKit::StartUp(eng);
    manager.SetReportFolder(temp.Path());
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

TEST(AnalyticsKitTest, UnwritableReportFileIsLoggedNotThrown) {
    engine::test::TempFolder temp;
    engine::Engine eng;
    AnalyticsManager& manager = AnalyticsKit::StartUp(eng);
    manager.SetReportFolder(temp.Path() / "missing" / "folder");
    engine::LogCapture log;
    EXPECT_NO_THROW(manager.GameStarted(1));
    EXPECT_TRUE(log.Contains("Analytics: cannot append to")) << log.Text();
}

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
    engine::LogCapture log;
    AnalyticsManager& manager = AnalyticsKit::StartUp(*eng);
    EXPECT_TRUE(log.Contains("is not a plain file name")) << log.Text();
    manager.SetReportFolder(temp.Path() / "data");
    EXPECT_EQ(manager.ReportFile(), temp.Path() / "data" / "analytics.jsonl");
}

}  // namespace
