/*
 * Checks that SoundClip is built properly from samples and from WAV files, and how a clip's
 * lifetime affects the sources playing it. Clips are made for the fixture's open silent device,
 * and the files are written to a temporary folder during the test. Bad input is expected to give
 * an empty clip and a log line instead of an exception. Destroying a clip stops its sources, while
 * moving it does not.
 */
#include "engine/audio/SoundClip.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace {

using engine::AudioDevice;
using engine::AudioSource;
using engine::PcmBuffer;
using engine::SoundClip;

AudioDevice DummyDevice() {
    AudioDevice::Options options;
    options.driver = "dummy";
    options.fallbackDriver.clear();
    return AudioDevice(options);
}

PcmBuffer Tone(int sampleRate, double seconds) {
    PcmBuffer pcm;
    pcm.sampleRate = sampleRate;
    // A constant level is enough here, since only length and playback are checked: 0.5 s at 22050
    // is 11025 samples.
    pcm.samples.assign(static_cast<std::size_t>(seconds * sampleRate), 0.25f);
    return pcm;
}

// A 16-bit mono WAV file, as sound tools write them.
void WriteWav(const std::filesystem::path& path, int sampleRate, std::size_t frames) {
    // Writes the bytes as they lie in memory, which matches WAV's little-endian fields on a
    // little-endian host.
    auto put32 = [](std::ofstream& out, std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [](std::ofstream& out, std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(path, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(frames * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: one channel of two bytes per frame.
    put32(out, static_cast<std::uint32_t>(sampleRate * 2));
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    // The cast keeps the two's complement bits of -8000, so a reader taking signed samples sees
    // the negative value again.
    for (std::size_t i = 0; i < frames; ++i) put16(out, static_cast<std::uint16_t>(i % 100 < 50 ? 8000 : -8000));
}

class SoundClipTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.IsOpen()); }
    void TearDown() override {
        // The error_code overload does not throw, and tests that wrote no files leave no folder to
        // remove.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Creates the folder on demand but not the file, so an unwritten name serves as a missing
    // file.
    std::filesystem::path File(const std::string& name) {
        std::filesystem::create_directories(folder);
        return folder / name;
    }

    AudioDevice device = DummyDevice();
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bistro-clips-" + std::to_string(::getpid()));
};

TEST_F(SoundClipTest, DefaultClipIsEmpty) {
    const SoundClip clip;
    EXPECT_TRUE(clip.Empty());
    EXPECT_EQ(clip.Duration(), 0.0);
}

// The length must follow the buffer's own rate: 11025 samples at 22050 last 0.5 s, but would come
// out as 0.25 s if counted at 44100.
TEST_F(SoundClipTest, SynthesisedClipKeepsItsDurationAtAnySampleRate) {
    for (int rate : {44100, 22050, 48000}) {
        const SoundClip clip = SoundClip::FromPcm(device, Tone(rate, 0.5));
        EXPECT_FALSE(clip.Empty()) << rate;
        EXPECT_NEAR(clip.Duration(), 0.5, 1e-3) << rate;
    }
}

TEST_F(SoundClipTest, EmptyPcmGivesAnEmptyClip) { EXPECT_TRUE(SoundClip::FromPcm(device, PcmBuffer{}).Empty()); }

TEST_F(SoundClipTest, LoadsASoundFileInAnotherFormat) {
    const auto path = File("tap.wav");
    // 11025 frames at 22050 per second last 0.5 s; both the rate and the mono layout differ from
    // the device's output.
    WriteWav(path, 22050, 11025);
    const SoundClip clip = SoundClip::FromFile(device, path);
    ASSERT_FALSE(clip.Empty());
    EXPECT_NEAR(clip.Duration(), 0.5, 1e-3);
    AudioSource source(device);
    source.Play(clip);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(SoundClipTest, UnreadableFilesGiveAnEmptyClipAndNameTheFile) {
    const auto garbage = File("garbage.wav");
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // loaded.
    std::ofstream(garbage) << "this is not a sound";
    for (const auto& path : {File("missing.wav"), garbage}) {
        // A new capture for each path, so the first file's message cannot satisfy the check for
        // the second.
        const engine::LogCapture log;
        EXPECT_TRUE(SoundClip::FromFile(device, path).Empty()) << path;
        EXPECT_TRUE(log.Contains(path.string())) << log.Text();
    }
}

// The inner block ends the clip's life while the source still plays it.
TEST_F(SoundClipTest, DestroyingAPlayingClipStopsItsSources) {
    AudioSource source(device);
    {
        const SoundClip clip = SoundClip::FromPcm(device, Tone(44100, 1.0));
        source.Play(clip, true);
        EXPECT_TRUE(source.IsPlaying());
    }
    EXPECT_FALSE(source.IsPlaying()) << "the mixer must not read a freed clip";
}

TEST_F(SoundClipTest, MovedClipStillPlays) {
    SoundClip clip = SoundClip::FromPcm(device, Tone(44100, 1.0));
    AudioSource source(device);
    source.Play(clip, true);
    // The source was started with the old object, so the sample memory must pass to the new one
    // intact while it is being played.
    SoundClip moved = std::move(clip);
    EXPECT_TRUE(source.IsPlaying()) << "moving must not free the samples";
    source.Play(moved, true);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(moved.Duration(), 1.0, 1e-3);
}

}  // namespace
