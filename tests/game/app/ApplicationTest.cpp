// The command line, and a windowed start that stops after its first presented frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/app/Application.h"
#include "tests/engine/store/TempFolder.h"
#include "tests/ScopedEnv.h"

namespace {

namespace fs = std::filesystem;

struct ParseCase {
    std::vector<std::string> args;
    bool exitAfterFirstFrame;
    bool headless;
    double seconds;  // -1: not given
};

TEST(ApplicationTest, ParsesFlags) {
    const std::vector<ParseCase> cases{
        {{}, false, false, -1},
        {{"--exit-after-first-frame"}, true, false, -1},
        {{"--headless", "--seconds", "600", "--exit-after-first-frame"}, true, true, 600},
        {{"--seconds", "2.5"}, false, false, 2.5},
        {{"--seconds", "1e3"}, false, false, 1000},
        {{"--seconds", ".5"}, false, false, 0.5},
        {{"--seconds", "5."}, false, false, 5},
        {{"--seconds", "0"}, false, false, 0},
        {{"--seconds", "1000000000"}, false, false, 1e9},
        {{"--store", "./file:a.db", "--headless"}, false, true, -1},
    };
    for (const ParseCase& c : cases) {
        const game::ApplicationOptions o = game::ApplicationOptions::Parse(c.args);
        const std::string context = c.args.empty() ? "(none)" : c.args.front() + " ...";
        EXPECT_EQ(o.exitAfterFirstFrame, c.exitAfterFirstFrame) << context;
        EXPECT_EQ(o.headless, c.headless) << context;
        EXPECT_EQ(o.seconds.value_or(-1), c.seconds) << context;
    }
}

TEST(ApplicationTest, RejectsBadCommandLines) {
    const std::vector<std::vector<std::string>> cases{
        {"--exit-after-first-frame=1"},
        {"--seconds"},
        {"--seconds", "-1"},
        {"--seconds", "3x"},
        {"--seconds", "inf"},
        {"--lang", "de"},
        {"--frobnicate"},
        // Only plain decimal numbers, and not so many seconds that the step count overflows.
        {"--seconds", "0x10"},
        {"--seconds", " 5"},
        {"--seconds", "5 "},
        {"--seconds", "+5"},
        {"--seconds", ""},
        {"--seconds", "."},
        {"--seconds", "1e"},
        {"--seconds", "nan"},
        {"--seconds", "1e400"},
        {"--seconds", "1000000001"},
        {"--seconds", "2e17"},
        // Names SQLite keeps no file under: the save would be lost without a word.
        {"--store", ""},
        {"--store", ":memory:"},
        {"--store", "file:save.db"},
        {"--store", "file::memory:"}};
    for (const auto& args : cases)
        EXPECT_THROW(game::ApplicationOptions::Parse(args), std::invalid_argument)
            << args.front() << " '" << args.back() << "'";
}

TEST(ApplicationTest, TapsAreScreenPointsInOrder) {
    const auto o = game::ApplicationOptions::Parse({"--tap", "140,182.5", "--tap", "-3,0"});
    EXPECT_EQ(o.taps, (std::vector<std::pair<float, float>>{{140.0f, 182.5f}, {-3.0f, 0.0f}}));
    for (const char* bad : {"140", "140,", ",3", "1,2,3", "a,b", "nan,1", "0x10,5", " 1,2", "1, 2"})
        EXPECT_THROW(game::ApplicationOptions::Parse({"--tap", bad}), std::invalid_argument) << bad;
}

// Sets an environment variable (or unsets it, for nothing) until destroyed.
using test_support::ScopedEnv;

// A run of the program in folders of its own: the player's data folder, the temporary folder
// and the working folder, with no display.
class ApplicationFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const fs::path& folder : {data, tmp, work}) fs::create_directories(folder);
        _oldWorking = fs::current_path();
        fs::current_path(work);
    }
    void TearDown() override { fs::current_path(_oldWorking); }

    int Run(const std::vector<std::string>& args) {
        engine::LogCapture log;
        return game::Application(game::ApplicationOptions::Parse(args)).Run();
    }
    // What the run left in the player's own data folder.
    std::vector<std::string> PlayerFiles() const {
        std::vector<std::string> names;
        if (fs::exists(data / "corner-bistro"))
            for (const auto& entry : fs::directory_iterator(data / "corner-bistro"))
                names.push_back(entry.path().filename());
        return names;
    }

    engine::test::TempFolder root;
    fs::path data = root.Path() / "data", tmp = root.Path() / "tmp", work = root.Path() / "work";
    ScopedEnv _xdg{"XDG_DATA_HOME", data.string()};
    ScopedEnv _tmpdir{"TMPDIR", tmp.string()};
    ScopedEnv _display{"DISPLAY", std::nullopt}, _wayland{"WAYLAND_DISPLAY", std::nullopt};
    ScopedEnv _video{"SDL_VIDEODRIVER", std::nullopt}, _audio{"SDL_AUDIODRIVER", "dummy"};

private:
    fs::path _oldWorking;
};

TEST_F(ApplicationFoldersTest, TheOffscreenDemoPlaysOnAThrowawaySave) {
    EXPECT_EQ(Run({"--seconds", "1"}), 0);
    EXPECT_TRUE(fs::exists(work / "bistro-screenshots" / "minute-1.png"));
    EXPECT_EQ(PlayerFiles(), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty(tmp)) << "the demo's save is removed at the end";

    // A save given on the command line is the one played and kept.
    EXPECT_EQ(Run({"--seconds", "1", "--store", "demo.db"}), 0);
    EXPECT_TRUE(fs::exists(work / "demo.db"));
    EXPECT_EQ(PlayerFiles(), std::vector<std::string>{});
}

TEST_F(ApplicationFoldersTest, AnalyticsReportsAreKeptBesideTheSaveFile) {
    // The loading screen reports the start of Level 0 within a few seconds.
    fs::create_directories(work / "saves");
    EXPECT_EQ(Run({"--headless", "--seconds", "5", "--store", "saves/mine.db"}), 0);
    std::ifstream in(work / "saves" / "analytics.jsonl");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find("game_started"), std::string::npos) << line;
    EXPECT_EQ(PlayerFiles(), std::vector<std::string>{});
}

TEST(ApplicationTest, ExitAfterFirstFrameStopsAWindowedRunOnceItsFirstFrameIsShown) {
    // The tests draw with SDL's dummy drivers; keep whatever the run already chose.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto save = std::filesystem::temp_directory_path() / "bistro-application-test.db";
    std::filesystem::remove(save);
    game::ApplicationOptions options =
        game::ApplicationOptions::Parse({"--exit-after-first-frame", "--level", "Sandbox"});
    options.store = save.string();
    engine::LogCapture log;
    game::Application app(options);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(log.Contains("first frame presented after ")) << log.Text();
    std::string frames;
    for (const auto& [name, value] : app.Summary())
        if (name == "frames") frames = value;
    EXPECT_EQ(frames, "1");
    std::filesystem::remove(save);
}

}  // namespace
