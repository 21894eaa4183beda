/*
 * Exercises AudioSource in two ways. On the silent driver it checks the state a source reports
 * through playing, stopping, copying, moving and clamping its volume. On the disk driver it
 * records the mix to a temporary file and measures the samples, which shows what mute, volume and
 * stop do to the sound itself. The audio runs on its own thread, so tests poll with a time limit,
 * and a recording is read only after its device has been closed.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/PcmBuffer.h"
#include "engine/audio/SoundClip.h"
#include "game/ui/SoundSynth.h"

namespace {

using engine::AudioDevice;
using engine::AudioSource;
using engine::PcmBuffer;
using engine::SoundClip;

AudioDevice DummyDevice() {
    AudioDevice::Options options;
    options.driver = "dummy";
    // No fallback, so SetUp fails plainly if this driver cannot open.
    options.fallbackDriver.clear();
    return AudioDevice(options);
}

// A square wave: every sample is +amplitude or -amplitude, which makes levels easy to check.
PcmBuffer Square(float amplitude, double seconds = 0.25) {
    PcmBuffer pcm;
    pcm.samples.resize(static_cast<std::size_t>(seconds * pcm.sampleRate));
    // Flips sign every 50 samples: 0 to 49 are positive, 50 to 99 negative, and so on.
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) pcm.samples[i] = (i / 50) % 2 == 0 ? amplitude : -amplitude;
    return pcm;
}

// Polls a condition the audio thread makes true; fails the test after a generous limit.
template <typename Condition>
bool Eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    // Uses the steady clock, so a change of the system time cannot shorten or stretch the wait.
    // The condition is tested before the deadline, so one that already holds returns true without
    // sleeping.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.IsOpen()); }
    AudioDevice device = DummyDevice();
    // Declared after the device because it is prepared for it; members are destroyed in reverse,
    // so the clip goes first.
    SoundClip loop = SoundClip::FromPcm(device, Square(0.5f));
};

TEST_F(AudioSourceTest, PlaysUntilStopped) {
    AudioSource source(device);
    EXPECT_FALSE(source.IsPlaying());
    source.Play(loop, true);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, AOneShotEndsByItself) {
    const SoundClip click = SoundClip::FromPcm(device, game::SoundSynth().Click());
    AudioSource source(device);
    source.Play(click);
    EXPECT_TRUE(source.IsPlaying());
    // The end comes from the audio side at some later moment, so it is waited for rather than
    // checked once.
    EXPECT_TRUE(Eventually([&] { return !source.IsPlaying(); }));
}

TEST_F(AudioSourceTest, MutedSourceKeepsPlayingAndItsVolume) {
    AudioSource source(device);
    source.SetVolume(0.6f);
    source.SetMute(true);
    source.Play(loop, true);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(source.IsMuted());
    source.SetMute(false);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Volume(), 0.6f);
}

TEST_F(AudioSourceTest, EverySourcePlaysOnItsOwn) {
    // More sources than the mixer starts with: a restaurant has many walking, working and talking objects.
    std::vector<AudioSource> sources;
    // The vector grows without a reserve, so sources may be relocated while it fills; playing
    // starts only once all of them are in place.
    for (int i = 0; i < 40; ++i) sources.emplace_back(device);
    for (auto& s : sources) s.Play(loop, true);
    for (const auto& s : sources) EXPECT_TRUE(s.IsPlaying());
    sources[7].Stop();
    int playing = 0;
    for (const auto& s : sources) playing += s.IsPlaying() ? 1 : 0;
    // Exactly one fewer than 40: if two sources shared a channel, stopping number 7 would silence
    // another as well.
    EXPECT_EQ(playing, 39);
    EXPECT_FALSE(sources[7].IsPlaying());
}

TEST_F(AudioSourceTest, ADestroyedSourceFreesItsChannelAndStopsItsSound) {
    AudioSource keeper(device);
    keeper.Play(loop, true);
    // Each temporary dies at the end of its round while still playing. If its channel were not
    // given back, 100 rounds would pile up 100 busy channels beside the keeper's.
    for (int i = 0; i < 100; ++i) {
        AudioSource temporary(device);
        temporary.Play(loop, true);
        EXPECT_TRUE(temporary.IsPlaying());
    }
    // A recycled channel comes back clean: the new source on it starts stopped.
    AudioSource next(device);
    EXPECT_FALSE(next.IsPlaying());
    EXPECT_TRUE(keeper.IsPlaying());
}

// A copy takes volume and mute but starts silent, and stopping it leaves the original's sound
// alone. Assignment does the same for an existing source, after ending whatever that source was
// playing.
TEST_F(AudioSourceTest, CopiesShareSettingsButNotPlayback) {
    AudioSource original(device);
    original.SetVolume(0.3f);
    original.SetMute(true);
    original.Play(loop, true);

    AudioSource copy = original;
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_TRUE(copy.IsMuted());
    EXPECT_FLOAT_EQ(copy.Volume(), 0.3f);
    copy.Play(loop, true);
    copy.Stop();
    EXPECT_TRUE(original.IsPlaying());

    AudioSource assigned(device);
    // Gives the target a sound of its own, so that the assignment has something to end.
    assigned.Play(loop, true);
    assigned = original;
    EXPECT_FALSE(assigned.IsPlaying()) << "assignment replaces the old sound";
    EXPECT_TRUE(assigned.IsMuted());
}

TEST_F(AudioSourceTest, MovingHandsOverThePlayingSound) {
    AudioSource original(device);
    original.Play(loop, true);
    AudioSource moved = std::move(original);
    EXPECT_TRUE(moved.IsPlaying());
    EXPECT_FALSE(original.IsPlaying());  // NOLINT(bugprone-use-after-move): moved-from sources stay usable
    // A moved-from source acts like an unbound one: Play is accepted but starts nothing.
    original.Play(loop, true);
    EXPECT_FALSE(original.IsPlaying());

    AudioSource target(device);
    target = std::move(moved);
    EXPECT_TRUE(target.IsPlaying());
}

// Playing an empty clip counts as a replacement: the running loop ends instead of carrying on.
TEST_F(AudioSourceTest, PlayingNothingStopsTheSource) {
    AudioSource source(device);
    source.Play(loop, true);
    source.Play(SoundClip(), true);
    EXPECT_FALSE(source.IsPlaying());
}

// A source built without a device ignores playback calls but still stores its settings, so the
// mute flag reads back as set.
TEST_F(AudioSourceTest, UnboundSourceIgnoresEverything) {
    AudioSource source;
    source.Play(loop, true);
    source.SetMute(true);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsMuted());
}

TEST_F(AudioSourceTest, VolumeIsClampedToTheUnitRange) {
    struct Case {
        float requested;
        float expected;
    };
    // NaN needs its own case because comparisons with it are false, so a clamp made of plain
    // comparisons could let it through; it must come out as 0.
    const Case cases[] = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    AudioSource source(device);
    for (const auto& c : cases) {
        source.SetVolume(c.requested);
        EXPECT_FLOAT_EQ(source.Volume(), c.expected) << c.requested;
    }
}

// The disk driver writes the mix (signed 16-bit stereo) to a file, so what a source really
// sends to the speakers can be checked.
class AudioSourceDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep parallel runs from writing to the same file.
        _path = std::filesystem::temp_directory_path() /
                ("bistro-audio-" + std::to_string(::getpid()) + "-" + info->name() + ".raw");
        _device = std::make_unique<AudioDevice>(AudioDevice::Disk(_path));
        // A skip in SetUp also skips the test body, so the bodies can rely on an open device;
        // TearDown still runs.
        if (!_device->IsOpen()) GTEST_SKIP() << "SDL's disk audio driver is not available";
    }
    void TearDown() override {
        // Closes the device before its file is removed. CloseAndRead may have done so already, in
        // which case this does nothing.
        _device.reset();
        std::error_code ignored;
        std::filesystem::remove(_path, ignored);
    }

    // Size of the recording in bytes, or 0 while the file cannot be queried, for example before it
    // exists.
    std::uintmax_t Written() const {
        std::error_code ignored;
        const auto size = std::filesystem::file_size(_path, ignored);
        return ignored ? 0 : size;
    }
    // Waits until the driver has written `seconds` more of the mix.
    void WaitForOutput(double seconds) {
        // Four bytes per frame, two channels of two bytes each: 0.3 s is 13230 frames, or 52920
        // bytes. The target counts from the current size, so successive waits add up.
        const auto target = Written() + static_cast<std::uintmax_t>(seconds * 44100) * 4;
        ASSERT_TRUE(Eventually([&] { return Written() >= target; })) << "the disk driver stopped writing";
    }
    // Closes the device, which flushes the file, and returns its samples.
    std::vector<std::int16_t> CloseAndRead() {
        _device.reset();
        std::ifstream in(_path, std::ios::binary);
        std::vector<std::int16_t> samples(static_cast<std::size_t>(std::filesystem::file_size(_path)) / 2);
        in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        return samples;
    }
    // Largest magnitude from index `from` on, counted in single samples, not frames or bytes. An
    // empty range gives 0, just as silence does, so a caller expecting 0 must make sure there is
    // something to measure.
    static int Peak(const std::vector<std::int16_t>& samples, std::size_t from = 0) {
        int peak = 0;
        for (std::size_t i = from; i < samples.size(); ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        return peak;
    }

    // Not to be used after CloseAndRead, which leaves the pointer null.
    AudioDevice& Device() { return *_device; }

private:
    std::filesystem::path _path;
    std::unique_ptr<AudioDevice> _device;
};

constexpr int kHalfScale = 16383;  // a 0.5 sample in 16 bits

TEST_F(AudioSourceDiskTest, PlayingWritesTheClipOnBothSides) {
    const SoundClip clip = SoundClip::FromPcm(Device(), Square(0.5f));
    AudioSource source(Device());
    source.Play(clip, true);
    WaitForOutput(0.3);
    const auto samples = CloseAndRead();
    EXPECT_NEAR(Peak(samples), kHalfScale, 2);
    std::size_t loud = 0;
    // Samples alternate left and right, so each step of two is one frame.
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        ASSERT_EQ(samples[i], samples[i + 1]) << "mono clips play equally on left and right";
        loud += std::abs(samples[i]) > kHalfScale - 3 ? 1 : 0;
    }
    // 44100 / 5 is 8820 frames, or 0.2 s, out of the 0.3 s or more that was waited for.
    EXPECT_GT(loud, 44100u / 5) << "the loop should fill most of the output";
}

TEST_F(AudioSourceDiskTest, MutedSourceWritesSilenceWhilePlaying) {
    const SoundClip clip = SoundClip::FromPcm(Device(), Square(0.5f));
    AudioSource source(Device());
    source.SetMute(true);
    source.Play(clip, true);
    WaitForOutput(0.3);
    // Asked before the recording is read, because closing the device ends playback.
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(Peak(CloseAndRead()), 0);
}

TEST_F(AudioSourceDiskTest, VolumeScalesAndUnmutingRestoresIt) {
    const SoundClip clip = SoundClip::FromPcm(Device(), Square(0.5f));
    AudioSource source(Device());
    source.SetVolume(0.5f);
    source.SetMute(true);
    source.Play(clip, true);
    // Records some muted output first, so that unmuting happens in the middle of a running sound.
    WaitForOutput(0.1);
    source.SetMute(false);
    WaitForOutput(0.3);
    // Half volume on a 0.5 clip gives 0.25 of full scale, about 8191. Had unmuting gone back to
    // full volume, the peak would be near 16383.
    EXPECT_NEAR(Peak(CloseAndRead()), kHalfScale / 2, 2);
}

TEST_F(AudioSourceDiskTest, MutingOneSourceLeavesTheOthersAudible) {
    // As muting the music must leave the effects audible, and the other way round.
    const SoundClip loud = SoundClip::FromPcm(Device(), Square(0.5f));
    const SoundClip soft = SoundClip::FromPcm(Device(), Square(0.25f));
    AudioSource muted(Device());
    AudioSource audible(Device());
    muted.SetMute(true);
    muted.Play(loud, true);
    audible.Play(soft, true);
    WaitForOutput(0.3);
    // The 0.25 clip alone peaks near 8191; any of the 0.5 clip leaking in would raise that.
    EXPECT_NEAR(Peak(CloseAndRead()), kHalfScale / 2, 2) << "only the unmuted source should be heard";
}

TEST_F(AudioSourceDiskTest, StopSilencesTheOutput) {
    const SoundClip clip = SoundClip::FromPcm(Device(), Square(0.5f));
    AudioSource source(Device());
    source.Play(clip, true);
    WaitForOutput(0.2);
    source.Stop();
    const auto stoppedAt = Written();
    WaitForOutput(0.4);
    const auto samples = CloseAndRead();
    EXPECT_GT(Peak(samples), 0);
    // Buffers mixed before the stop may still reach the file after it: allow a few of them.
    const std::size_t settled = static_cast<std::size_t>(stoppedAt / 2) + 8 * 1024 * 2;
    // Without samples past this point the peak would be 0 for lack of data, and the silence check
    // would pass without testing anything.
    ASSERT_LT(settled, samples.size());
    EXPECT_EQ(Peak(samples, settled), 0);
}

}  // namespace
