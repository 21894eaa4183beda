#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioPlayer.h"

namespace {

// Without output, and with the null device, a scene's source keeps its state so game logic
// that reads it (settings switches, mute flags) behaves the same as with sound.
TEST(AudioPlayerTest, KeepsPlayAndMuteStateWithAndWithoutOutput) {
    for (bool withAudio : {false, true}) {
        engine::Audio audio(false, {{"music",
                                     [](int rate) {
                                         return engine::PcmBuffer{std::vector<float>(rate, 0.1f), rate};
                                     },
                                     true}});
        engine::Engine eng;
        if (withAudio) eng.setAudio(&audio);
        auto& obj = eng.CreateObject("Music");
        obj.SetActive(false);
        auto& player = obj.AddComponent<engine::AudioPlayer>();
        player.setClip("music");
        player.setLoop(true);
        obj.SetActive(true);
        EXPECT_FALSE(player.isPlaying());
        player.Play();
        player.setMute(true);
        EXPECT_TRUE(player.isPlaying());
        EXPECT_TRUE(player.mute());
        obj.SetActive(false);
        EXPECT_FALSE(player.isPlaying());
    }
}

}  // namespace
