#pragma once
// Checks on what the game wrote to the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace game_test {

// Every line of the log is short enough to read, whatever was saved.
inline void ExpectShortLines(const std::string& log) {
    std::size_t start = 0;
    while (start < log.size()) {
        const std::size_t end = std::min(log.find('\n', start), log.size());
        EXPECT_LE(end - start, 250u) << log.substr(start, 300);
        start = end + 1;
    }
}

}  // namespace game_test
