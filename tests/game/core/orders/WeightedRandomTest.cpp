/*
 * Checks weighted picking in two layers: the static helpers that sum weights and map a given
 * number to an item, and the random functions built on top. The helpers are tested with exact
 * tables. The random overloads, one picking from a list and one answering a yes/no chance, are
 * tested by counting outcomes over many draws. Fixed seeds make those counts repeatable.
 */
#include "game/core/orders/WeightedRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace game {
namespace {

float Identity(const float& w) { return w; }

TEST(WeightedRandomTest, WeightsSumAndSameness) {
    struct Case {
        std::vector<float> weights;
        float sum;
        bool areSame;
    };
    const Case cases[] = {
        {{}, 0.0f, true},
        {{4.0f}, 4.0f, true},
        {{1.0f, 1.0f, 2.0f}, 4.0f, false},
        {{0.0f, 0.0f, 0.0f}, 0.0f, true},
        {{3.0f, 3.0f}, 6.0f, true},
        {{-1.0f, 2.0f}, 1.0f, true},         // a negative weight is no reference for the next one
        {{2.0f, -1.0f, 2.0f}, 3.0f, false},  // but it is compared with the one before it
    };
    for (const Case& c : cases) {
        // Starts false, so the rows that expect true show that the call sets the flag itself, even
        // for an empty list.
        bool areSame = false;
        EXPECT_EQ(WeightedRandom::GetWeightsSum(c.weights, &Identity, areSame), c.sum);
        EXPECT_EQ(areSame, c.areSame);
    }
}

TEST(WeightedRandomTest, DrawWalksTheWeightsWithLessOrEqual) {
    const std::vector<int> items = {0, 1, 2};
    const std::array<float, 3> weights = {1.0f, 1.0f, 2.0f};
    auto weightOf = [&](const int& i) { return weights[static_cast<std::size_t>(i)]; };
    struct Case {
        float r;
        int expected;
    };
    // The running sums are 1, 2 and 4, and the first one not below `r` wins: 1.5 passes 1 and
    // stops at 2, giving item 1. A draw exactly on a border belongs to the earlier item. 4.5 lies
    // beyond the total and yields 0.
    const Case cases[] = {{0.0f, 0}, {1.0f, 0}, {1.5f, 1}, {2.0f, 1}, {2.01f, 2}, {4.0f, 2}, {4.5f, 0}};
    for (const Case& c : cases) EXPECT_EQ(WeightedRandom::ElementAtDraw(items, weightOf, c.r), c.expected) << c.r;
}

TEST(WeightedRandomTest, DrawsFollowTheWeights) {
    engine::RandomSource source(42);
    WeightedRandom random(source);
    const std::vector<float> weights = {1.0f, 1.0f, 2.0f};
    std::array<int, 3> counts{};
    std::vector<int> indexes = {0, 1, 2};
    for (int i = 0; i < 8000; ++i) {
        const int picked =
            random.WeightedRandomFunc(indexes, [&](const int& k) { return weights[static_cast<std::size_t>(k)]; });
        ++counts[static_cast<std::size_t>(picked)];
    }
    // Weights 1, 1, 2 of 4 give shares of 2000, 2000 and 4000. The margin of 200 is more than four
    // standard deviations (about 39 to 45), so it allows for chance but not for a wrong share.
    EXPECT_NEAR(counts[0], 2000, 200);
    EXPECT_NEAR(counts[1], 2000, 200);
    EXPECT_NEAR(counts[2], 4000, 200);
}

TEST(WeightedRandomTest, EqualWeightsDrawUniformlyEvenWhenAllAreZero) {
    engine::RandomSource source(7);
    WeightedRandom random(source);
    const std::vector<int> items = {0, 1, 2};
    std::array<int, 3> counts{};
    for (int i = 0; i < 3000; ++i)
        ++counts[static_cast<std::size_t>(random.WeightedRandomFunc(items, [](const int&) { return 0.0f; }))];
    // With a sum of zero a walk along the weights would stop at the first item every time. Equal
    // counts show that equal weights are drawn by another route.
    for (int count : counts) EXPECT_NEAR(count, 1000, 150);

    const std::vector<int> single = {9};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(random.WeightedRandomFunc(single, [](const int&) { return 0.3f; }), 9);
}

TEST(WeightedRandomTest, EmptyListIsAnError) {
    engine::RandomSource source;
    WeightedRandom random(source);
    EXPECT_THROW(random.WeightedRandomFunc(std::vector<int>{}, [](const int&) { return 1.0f; }), std::invalid_argument);
}

TEST(WeightedRandomTest, ChanceBoundsAndRate) {
    engine::RandomSource source;
    WeightedRandom random(source, 99);
    int hits = 0;
    for (int i = 0; i < 10000; ++i) {
        // Values at or beyond the ends are certain, so they are checked on every round; only 0.3
        // is judged by its rate.
        EXPECT_FALSE(random.WeightedRandomFunc(0.0f));
        EXPECT_FALSE(random.WeightedRandomFunc(-0.5f));
        EXPECT_TRUE(random.WeightedRandomFunc(1.0f));
        EXPECT_TRUE(random.WeightedRandomFunc(1.5f));
        hits += random.WeightedRandomFunc(0.3f) ? 1 : 0;
    }
    EXPECT_NEAR(hits, 3000, 200);
}

TEST(WeightedRandomTest, SeededSourcesRepeatAndTheChanceStreamLeavesTheDrawSourceAlone) {
    auto run = [](bool withChances) {
        engine::RandomSource source(5);
        WeightedRandom random(source, 11);
        std::vector<int> picks;
        const std::vector<int> items = {0, 1, 2, 3};
        for (int i = 0; i < 50; ++i) {
            // The result is dropped on purpose: the call only uses up a chance draw between two
            // picks. If chances came from `source`, the later picks would shift and the two runs
            // would differ.
            if (withChances) random.WeightedRandomFunc(0.5f);
            picks.push_back(random.WeightedRandomFunc(items, [](const int& k) { return static_cast<float>(k + 1); }));
        }
        return picks;
    };
    EXPECT_EQ(run(false), run(false));
    EXPECT_EQ(run(false), run(true));
}

}  // namespace
}  // namespace game
