/*
 * Covers how an AudioDevice opens, falls back, ends up without output, moves and closes, and what
 * clips, sources and the library do in each state. One mixer is shared by the whole process, so a
 * test must let go of its device before another can open one, which local scopes and unique_ptr
 * resets take care of. Log expectations need a LevelLog that is alive before the device is opened,
 * because the messages are written during opening.
 */
#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundClip.h"
#include "game/ui/GameAudio.h"
#include "game/ui/SoundSynth.h"
#include "engine/core/Log.h"

namespace {

using engine::AudioDevice;
using engine::AudioLibrary;
using engine::AudioSource;
using engine::LogLevel;
using engine::SoundClip;
using game::SoundSynth;

// Log lines with their levels, for as long as it lives.
class LevelLog {
public:
    // The sink captures this, so the object must stay at one address while registered. That is why
    // copying is deleted: a copy would also remove the same sink id a second time.
    LevelLog()
        : _id(engine::Log::AddSink(
              [this](LogLevel level, std::string_view line) { _lines.emplace_back(level, line); })) {}
    ~LevelLog() { engine::Log::RemoveSink(_id); }
    LevelLog(const LevelLog&) = delete;
    LevelLog& operator=(const LevelLog&) = delete;
    // Level and text must match on the same line; the right words at another level do not count.
    bool Has(LogLevel level, std::string_view needle) const {
        for (const auto& [l, text] : _lines)
            if (l == level && text.find(needle) != std::string::npos) return true;
        return false;
    }

private:
    int _id;
    std::vector<std::pair<LogLevel, std::string>> _lines;
};

// An empty fallback means that a failing driver leaves the device closed instead of switching to
// the silent one.
AudioDevice::Options Driver(std::string driver, std::string fallback = "dummy") {
    AudioDevice::Options options;
    options.driver = std::move(driver);
    options.fallbackDriver = std::move(fallback);
    return options;
}

TEST(AudioDeviceTest, DefaultDeviceAlwaysComesUp) {
    // Build machines have no sound card: the default driver fails there and the silent one takes over.
    const AudioDevice device;
    EXPECT_TRUE(device.IsOpen()) << device.DriverName();
    EXPECT_EQ(device.Frequency(), 44100);
    EXPECT_EQ(device.OutputChannels(), 2);
}

TEST(AudioDeviceTest, FallsBackToTheSilentDriverAndSaysSoAtInfoLevel) {
    const LevelLog log;
    const AudioDevice device(Driver("no-such-driver"));
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ(device.DriverName(), "dummy");
    EXPECT_TRUE(log.Has(LogLevel::Info, "playing silently through the \"dummy\" driver"));
}

TEST(AudioDeviceTest, OpensAnExplicitDriver) {
    // With no fallback, an open device can only have come from the driver asked for.
    const AudioDevice device(Driver("dummy", ""));
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ(device.DriverName(), "dummy");
}

// Every way of ending up without any output, and what the log says about it.
struct NullCase {
    // Becomes the suffix of the generated test name, so it may hold only letters, digits and
    // underscores.
    std::string name;
    // A factory rather than a finished device, so that opening happens inside the test, after its
    // log sink is attached.
    std::function<AudioDevice()> open;
    std::string warning;  // empty: nothing to report
};

class NullAudioDeviceTest : public ::testing::TestWithParam<NullCase> {};

// Runs the same calls on each kind of closed device. Clips come out empty but keep their length,
// and sources never start yet remember volume and mute, so code that reads those settings or times
// itself by a clip works without sound.
TEST_P(NullAudioDeviceTest, EveryCallIsHarmless) {
    const LevelLog log;
    AudioDevice device = GetParam().open();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.DriverName(), "null");
    EXPECT_EQ(device.Frequency(), 0);
    if (!GetParam().warning.empty()) {
        EXPECT_TRUE(log.Has(LogLevel::Warning, GetParam().warning));
    }

    const auto pcm = SoundSynth().Click();
    const SoundClip clip = SoundClip::FromPcm(device, pcm);
    EXPECT_TRUE(clip.Empty());
    EXPECT_DOUBLE_EQ(clip.Duration(), pcm.Duration()) << "timing must not depend on having sound";
    EXPECT_TRUE(SoundClip::FromFile(device, "missing.wav").Empty());

    AudioSource source(device);
    source.SetVolume(0.5f);
    source.SetMute(true);
    source.Play(clip, true);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsMuted());
    EXPECT_FLOAT_EQ(source.Volume(), 0.5f);
    source.Stop();
    AudioSource copy = source;
    EXPECT_TRUE(copy.IsMuted());

    const AudioLibrary library(device, game::GameAudio::Clips());
    for (auto name : game::GameAudio::kClipNames) {
        // Find is checked first because Get throws for an unknown name, which would end the test
        // without saying which clip was absent.
        ASSERT_NE(library.Find(name), nullptr) << name;
        EXPECT_TRUE(library.Get(name).Empty()) << name;
        EXPECT_GT(library.Get(name).Duration(), 0.0) << name;
    }
}

// The three cases reach the null state by asking for it, by a failing driver with an empty
// fallback, and by a failing driver whose fallback fails as well.
INSTANTIATE_TEST_SUITE_P(
    Ways, NullAudioDeviceTest,
    ::testing::Values(NullCase{"Requested", [] { return AudioDevice::Null(); }, ""},
                      NullCase{"NoDriverWithoutFallback", [] { return AudioDevice(Driver("no-such-driver", "")); },
                               "sound is off"},
                      NullCase{"FallbackFailsToo",
                               [] { return AudioDevice(Driver("no-such-driver", "no-such-fallback")); }, "failed too"}),
    [](const auto& info) { return info.param.name; });

TEST(AudioDeviceTest, OnlyOneDeviceOwnsTheMixerAtATime) {
    const LevelLog log;
    // Held by pointer so that the test can close it at a chosen moment, before the third device
    // opens.
    auto first = std::make_unique<AudioDevice>(Driver("dummy"));
    ASSERT_TRUE(first->IsOpen());
    {
        const AudioDevice second(Driver("dummy"));
        EXPECT_FALSE(second.IsOpen()) << "a second open would take the mixer from under the first";
        EXPECT_TRUE(log.Has(LogLevel::Warning, "already open"));
    }
    // The failed second device must not have closed the first one's mixer.
    const SoundClip clip = SoundClip::FromPcm(*first, SoundSynth().Music());
    AudioSource source(*first);
    source.Play(clip, true);
    EXPECT_TRUE(source.IsPlaying());

    first.reset();
    const AudioDevice third(Driver("dummy"));
    EXPECT_TRUE(third.IsOpen()) << "the mixer is free again once its device is gone";
}

// The source was bound to the first object, yet its loop must go on after the move: playback
// follows the open mixer, not the address of the AudioDevice that was passed in.
TEST(AudioDeviceTest, MovingTheDeviceKeepsItsSourcesPlaying) {
    AudioDevice device(Driver("dummy"));
    const SoundClip clip = SoundClip::FromPcm(device, SoundSynth().Working());
    AudioSource source(device);
    source.Play(clip, true);

    AudioDevice moved = std::move(device);
    EXPECT_TRUE(moved.IsOpen());
    EXPECT_TRUE(source.IsPlaying());
}

TEST(AudioDeviceTest, ClipsAndSourcesOutliveTheirDeviceSafely) {
    auto device = std::make_unique<AudioDevice>(Driver("dummy"));
    const SoundClip clip = SoundClip::FromPcm(*device, SoundSynth().Walking());
    AudioSource source(*device);
    source.Play(clip, true);
    // Fatal, because the check after the reset would prove nothing if the sound had not started.
    ASSERT_TRUE(source.IsPlaying());

    device.reset();
    EXPECT_FALSE(source.IsPlaying());
    source.Play(clip, true);
    source.SetMute(true);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    // A clip prepared for the closed mixer is not played on a new one (its format may differ).
    const AudioDevice next(Driver("dummy"));
    AudioSource fresh(next);
    fresh.Play(clip, true);
    EXPECT_FALSE(fresh.IsPlaying());
}

}  // namespace
