// --away: the time the player comes back later than the system clock says.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/app/Application.h"

namespace game {
namespace {

TEST(AwayOption, TakesPlainSecondsAndRefusesTheRest) {
    EXPECT_FALSE(ApplicationOptions::Parse({"--headless"}).away.has_value());
    EXPECT_EQ(ApplicationOptions::Parse({"--away", "7200"}).away, 7200.0);
    EXPECT_EQ(ApplicationOptions::Parse({"--away", "0"}).away, 0.0);
    for (const std::string bad : {"-1", "soon", "1e10", "", "inf"})
        EXPECT_THROW(ApplicationOptions::Parse({"--away", bad}), std::invalid_argument) << bad;
    EXPECT_THROW(ApplicationOptions::Parse({"--away"}), std::invalid_argument);
}

}  // namespace
}  // namespace game
