#include "engine/audio/AudioLibrary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"

namespace {

using engine::AudioDevice;
using engine::AudioLibrary;
using engine::AudioSource;
using engine::SoundSynth;

AudioDevice DummyDevice() {
    AudioDevice::Options options;
    options.driver = "dummy";
    options.fallbackDriver.clear();
    return AudioDevice(options);
}

class AudioLibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.IsOpen()); }
    AudioDevice device = DummyDevice();
    AudioLibrary library{device};
};

TEST_F(AudioLibraryTest, HasEveryClipOfTheGameWithItsSynthesisedLength) {
    const SoundSynth synth;
    const std::pair<std::string_view, double> expected[] = {
        {"click", synth.Click().Duration()},     {"revenue", synth.Revenue().Duration()},
        {"voice", synth.Voice().Duration()},     {"walking", synth.Walking().Duration()},
        {"working", synth.Working().Duration()}, {"tip", synth.Tip().Duration()},
        {"music", synth.Music().Duration()},
    };
    ASSERT_EQ(std::size(expected), AudioLibrary::kClipNames.size());
    for (const auto& [name, seconds] : expected) {
        const auto* clip = library.Find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_FALSE(clip->Empty()) << name;
        EXPECT_NEAR(clip->Duration(), seconds, 1e-6) << name;
    }
}

TEST_F(AudioLibraryTest, ClipsPlayThroughASource) {
    AudioSource music(device);
    music.Play(library.Get("music"), AudioLibrary::IsLoop("music"));
    AudioSource click(device);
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
