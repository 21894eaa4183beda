/*
 * Builds an AudioLibrary from generated tones on the silent driver and checks its clips, loop
 * flags and lookups. Each recipe is a name, a function that makes samples for a given rate, and a
 * loop flag. The caller passes a clip and its flag from the library on to a source, which does the
 * playing.
 */
#include "engine/audio/AudioLibrary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"

namespace {

using engine::AudioDevice;
using engine::AudioLibrary;
using engine::AudioSource;
using engine::ClipRecipe;
using engine::PcmBuffer;

// A clip of `seconds` of a quiet tone at whatever rate the library asks for.
ClipRecipe Tone(const char* name, double seconds, bool loop) {
    return {name,
            [seconds](int rate) {
                // The length follows from the rate: 0.05 s at 44100 gives 2205 samples.
                return PcmBuffer{std::vector<float>(std::size_t(seconds * rate), 0.1f), rate};
            },
            loop};
}

AudioDevice DummyDevice() {
    AudioDevice::Options options;
    options.driver = "dummy";
    // Without a fallback, a failure to open shows up in SetUp.
    options.fallbackDriver.clear();
    return AudioDevice(options);
}

class AudioLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.IsOpen()); }
    // Declared before the library, whose constructor takes it; members are initialised in this
    // order.
    AudioDevice device = DummyDevice();
    AudioLibrary library{device, {Tone("click", 0.05, false), Tone("music", 2.0, true), Tone("click", 1.0, true)}};
};

TEST_F(AudioLibraryTest, MakesEveryClipItIsGivenAtTheDeviceRate) {
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"click", "music"}));
    EXPECT_NEAR(library.Get("music").Duration(), 2.0, 1e-3);
    EXPECT_TRUE(library.IsLoop("music"));
    // A name given twice keeps the first recipe.
    EXPECT_NEAR(library.Get("click").Duration(), 0.05, 1e-3);
    EXPECT_FALSE(library.IsLoop("click"));
    // An unknown name is simply not a loop, while Get throws for it.
    EXPECT_FALSE(library.IsLoop("trumpet"));
}

TEST_F(AudioLibraryTest, ClipsPlayThroughASource) {
    AudioSource music(device);
    music.Play(library.Get("music"), library.IsLoop("music"));
    AudioSource click(device);
    // Checked right after starting, since this 0.05 s clip plays once and soon ends.
    click.Play(library.Get("click"));
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_TRUE(click.IsPlaying());
}

TEST_F(AudioLibraryTest, UnknownNamesAreReported) {
    EXPECT_EQ(library.Find("trumpet"), nullptr);
    try {
        (void)library.Get("trumpet");
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("\"trumpet\""), std::string::npos) << e.what();
    }
}

}  // namespace
