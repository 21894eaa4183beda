#include "game/ui/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::PcmBuffer;
using game::SoundSynth;

struct SoundCase {
    std::string name;
    std::function<PcmBuffer(const SoundSynth&)> make;
    double minSeconds;
    double maxSeconds;
    bool loop;
};

std::vector<SoundCase> Sounds() {
    const double musicSeconds =
        60.0 / SoundSynth::kMusicBeatsPerMinute * SoundSynth::kMusicBeatsPerBar * SoundSynth::kMusicBars;
    return {
        {"click", &SoundSynth::Click, 0.02, 0.1, false},
        {"revenue", &SoundSynth::Revenue, 0.3, 0.8, false},
        {"voice", &SoundSynth::Voice, 0.3, 0.8, false},
        {"tip", &SoundSynth::Tip, 0.2, 0.6, false},
        {"walking", &SoundSynth::Walking, SoundSynth::kWalkingLoopSeconds, SoundSynth::kWalkingLoopSeconds, true},
        {"working", &SoundSynth::Working, SoundSynth::kWorkingLoopSeconds, SoundSynth::kWorkingLoopSeconds, true},
        {"music", &SoundSynth::Music, musicSeconds, musicSeconds, true},
    };
}

class SoundSynthTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundSynthTest, HasItsDurationIsAudibleAndQuietAndNeverClips) {
    const auto& c = GetParam();
    const SoundSynth synth;
    const PcmBuffer pcm = c.make(synth);
    EXPECT_EQ(pcm.sampleRate, SoundSynth::kDefaultSampleRate);
    const double oneFrame = 1.0 / pcm.sampleRate;
    EXPECT_GE(pcm.Duration(), c.minSeconds - oneFrame);
    EXPECT_LE(pcm.Duration(), c.maxSeconds + oneFrame);
    EXPECT_GT(pcm.Rms(), 0.01f) << "too faint to hear";
    EXPECT_LE(pcm.Peak(), 0.5f) << "effects and music must leave headroom to play together";
    for (float s : pcm.samples) ASSERT_TRUE(std::isfinite(s));
}

TEST_P(SoundSynthTest, SameSeedGivesTheSameSamples) {
    const auto& c = GetParam();
    const PcmBuffer first = c.make(SoundSynth(42));
    // Other sounds made in between must not shift this sound's noise.
    const SoundSynth other(42);
    (void)other.Working();
    (void)other.Walking();
    EXPECT_EQ(first.samples, c.make(other).samples);
}

TEST_P(SoundSynthTest, FollowsTheSampleRate) {
    const auto& c = GetParam();
    const PcmBuffer at44 = c.make(SoundSynth(1, 44100));
    const PcmBuffer at22 = c.make(SoundSynth(1, 22050));
    EXPECT_EQ(at22.sampleRate, 22050);
    EXPECT_NEAR(at22.Duration(), at44.Duration(), 2.0 / 22050);
}

INSTANTIATE_TEST_SUITE_P(AllSounds, SoundSynthTest, ::testing::ValuesIn(Sounds()),
                         [](const auto& info) { return info.param.name; });

TEST(SoundSynthOneShotTest, StartsAndEndsOnSilence) {
    // Loops run on into their own start; one-shots would pop if they began or stopped mid-wave.
    for (const auto& c : Sounds()) {
        if (c.loop) continue;
        SCOPED_TRACE(c.name);
        const PcmBuffer pcm = c.make(SoundSynth());
        ASSERT_FALSE(pcm.samples.empty());
        EXPECT_NEAR(pcm.samples.front(), 0.0f, 1e-3f);
        EXPECT_NEAR(pcm.samples.back(), 0.0f, 1e-3f);
    }
}

TEST(SoundSynthSeedTest, NoisySoundsChangeWithTheSeed) {
    const SoundSynth a(1);
    const SoundSynth b(2);
    EXPECT_NE(a.Walking().samples, b.Walking().samples);
    EXPECT_NE(a.Working().samples, b.Working().samples);
    EXPECT_NE(a.Music().samples, b.Music().samples);
}

TEST(SoundSynthLoopTest, MusicRunsOnIntoItsStartWithoutASeam) {
    // The last note rings past the end of the loop; it must go on at the start rather than stop
    // dead. A cut shows as a spike of the second difference at the seam, far above the smooth
    // curvature of the ringing tone just before it (after the seam, the shaker's noise begins).
    const PcmBuffer pcm = SoundSynth().Music();
    const auto& s = pcm.samples;
    const std::size_t n = s.size();
    const std::size_t window = static_cast<std::size_t>(pcm.sampleRate) * 3 / 1000;
    auto curvature = [&](std::size_t i) {  // at index i of the loop played twice in a row
        auto at = [&](std::size_t k) { return s[k % n]; };
        return std::fabs(at(i + 1) - 2.0f * at(i) + at(i - 1));
    };
    float before = 0.0f;
    for (std::size_t i = n - window; i < n - 1; ++i) before = std::max(before, curvature(i));
    const float atSeam = std::max(curvature(n - 1), curvature(n));
    EXPECT_GT(before, 0.0f) << "the last note should still ring at the end of the loop";
    EXPECT_LE(atSeam, 2.0f * before);
}

}  // namespace
