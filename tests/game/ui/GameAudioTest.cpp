/*
 * Opens a dummy audio device, builds the game's clip library on it and checks each clip against
 * the synth's own output at the same frequency: equal duration, equal loop flag, not empty.
 */
#include "game/ui/GameAudio.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/audio/AudioDevice.h"

namespace {

using engine::AudioDevice;
using engine::AudioLibrary;
using game::GameAudio;
using game::SoundSynth;

TEST(GameAudioTest, HasEveryClipOfTheGameWithItsSynthesisedLengthAndLoop) {
    AudioDevice::Options options;
    options.driver = "dummy";
    // Cleared so that a dummy driver which fails to open shows up at IsOpen below instead of being
    // replaced by another one.
    options.fallbackDriver.clear();
    const AudioDevice device(options);
    ASSERT_TRUE(device.IsOpen());
    const AudioLibrary library(device, GameAudio::Clips());
    const SoundSynth synth(SoundSynth::kDefaultSeed, device.Frequency());
    const std::tuple<std::string_view, double, bool> expected[] = {
        {"click", synth.Click().Duration(), false},    {"revenue", synth.Revenue().Duration(), false},
        {"voice", synth.Voice().Duration(), false},    {"walking", synth.Walking().Duration(), true},
        {"working", synth.Working().Duration(), true}, {"tip", synth.Tip().Duration(), false},
        {"music", synth.Music().Duration(), true},
    };
    // Both counts must equal the seven rows above, so a clip added to the game without a row here
    // stops the test before the loop.
    ASSERT_EQ(std::size(expected), GameAudio::kClipNames.size());
    ASSERT_EQ(library.Names().size(), GameAudio::kClipNames.size());
    for (const auto& [name, seconds, loop] : expected) {
        const auto* clip = library.Find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_FALSE(clip->Empty()) << name;
        EXPECT_NEAR(clip->Duration(), seconds, 1e-6) << name;
        EXPECT_EQ(library.IsLoop(name), loop) << name;
    }
}

}  // namespace
