// The command line, and a windowed start that stops after its first presented frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/app/Application.h"

namespace {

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
        {"--exit-after-first-frame=1"}, {"--seconds"}, {"--seconds", "-1"}, {"--seconds", "3x"}, {"--seconds", "inf"}, {"--lang", "de"}, {"--frobnicate"}};
    for (const auto& args : cases) EXPECT_THROW(game::ApplicationOptions::Parse(args), std::invalid_argument) << args.front();
}

TEST(ApplicationTest, TapsAreScreenPointsInOrder) {
    const auto o = game::ApplicationOptions::Parse({"--tap", "140,182.5", "--tap", "-3,0"});
    EXPECT_EQ(o.taps, (std::vector<std::pair<float, float>>{{140.0f, 182.5f}, {-3.0f, 0.0f}}));
    for (const char* bad : {"140", "140,", ",3", "1,2,3", "a,b", "nan,1"})
        EXPECT_THROW(game::ApplicationOptions::Parse({"--tap", bad}), std::invalid_argument) << bad;
}

TEST(ApplicationTest, ExitAfterFirstFrameStopsAWindowedRunOnceItsFirstFrameIsShown) {
    // The tests draw with SDL's dummy drivers; keep whatever the run already chose.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto save = std::filesystem::temp_directory_path() / "bistro-application-test.db";
    std::filesystem::remove(save);
    game::ApplicationOptions options = game::ApplicationOptions::Parse({"--exit-after-first-frame", "--level", "Sandbox"});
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
