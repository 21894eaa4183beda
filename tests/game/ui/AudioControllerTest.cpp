/*
 * Checks how the music and sound settings are read from the store, toggled, saved and passed on to
 * the audio sources. A setting is stored as 1 for on and 0 for off, while the controller and its
 * event speak of muted, which is the inverse. The fixture records each value the static event
 * sends, and loading the scene again on one engine stands for entering the next level with the
 * same store.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "game/core/orders/TaskManager.h"
#include "game/ui/AudioController.h"
#include "game/ui/GameAudioSource.h"

namespace {

// The controller refers to its three sources by object id, so the ids here must stay in step with
// the references in its fields.
const char* kScene = R"({ "objects": [
    { "id": 1, "name": "Music", "components": [ { "type": "GameAudioSource", "fields": { "_clip": "music", "_loop": true } } ] },
    { "id": 2, "name": "Click", "components": [ { "type": "GameAudioSource", "fields": { "_clip": "click" } } ] },
    { "id": 3, "name": "Revenue", "components": [ { "type": "GameAudioSource", "fields": { "_clip": "revenue" } } ] },
    { "id": 4, "name": "Audio", "components": [ { "type": "AudioController", "fields": {
        "_musicSource": { "ref": 1 }, "_clickSoundSource": { "ref": 2 }, "_revenueSoundSource": { "ref": 3 } } } ] } ] })";

class AudioControllerTest : public ::testing::Test {
protected:
    AudioControllerTest() {
        game::AudioController::OnSoundToggled +=
            engine::Delegate<bool>::FromCallable([this](bool muted) { toggles.push_back(muted); });
    }
    // The event is static and outlives the fixture. Its handler captures this, so leaving it
    // connected would let a later test call into a destroyed object.
    ~AudioControllerTest() override { game::AudioController::OnSoundToggled.Clear(); }

    // A level scene loaded on a store that survives it.
    game::AudioController& Load(engine::Engine& eng) {
        eng.LoadSceneFromJson("Level", kScene, "level.json");
        return *eng.FindObjectOfType<game::AudioController>();
    }

    std::vector<bool> toggles;
};

game::GameAudioSource& SourceOf(engine::Engine& eng, const char* name) {
    return *eng.activeScene().Find(name)->GetComponent<game::GameAudioSource>();
}

TEST_F(AudioControllerTest, FirstLaunchHasEverythingOnAndWritesNothing) {
    engine::Engine eng;
    auto& audio = Load(eng);
    EXPECT_FALSE(audio.isMusicMuted());
    EXPECT_FALSE(audio.isSoundMuted());
    // Falling back to the defaults must not save them: the keys appear only after a toggle.
    EXPECT_FALSE(eng.store().HasKey("music"));
    EXPECT_FALSE(eng.store().HasKey("sound"));
}

TEST_F(AudioControllerTest, TogglingSoundsTwiceRestoresTheSettingAndTellsObjectSounds) {
    engine::Engine eng;
    auto& audio = Load(eng);
    audio.ToogleSounds();
    // The fallback of -1 tells a missing key apart from a saved 0.
    EXPECT_EQ(eng.store().GetInt("sound", -1), 0);
    EXPECT_TRUE(SourceOf(eng, "Revenue").IsMuted());
    EXPECT_FALSE(SourceOf(eng, "Music").IsMuted());  // music is its own setting
    audio.ToogleSounds();
    EXPECT_EQ(eng.store().GetInt("sound", -1), 1);
    EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
}

TEST_F(AudioControllerTest, SavedSettingsMuteTheNextLevelAndReachItsObjectsWhenItIsReady) {
    engine::Engine eng;
    {
        auto& audio = Load(eng);
        audio.ToggleMusic();
        audio.ToogleSounds();
    }
    // Drops what the first level's toggles sent, so that only the next level's events are counted.
    toggles.clear();
    auto& next = Load(eng);  // a new level scene reads the keys again
    EXPECT_TRUE(next.isMusicMuted());
    EXPECT_TRUE(next.isSoundMuted());
    EXPECT_TRUE(SourceOf(eng, "Click").IsMuted());
    game::TaskManager::OnStaticTaskManagerSet.Invoke();
    // Exactly one entry means that loading alone sent nothing, and that the first level's
    // controller no longer answers this event.
    EXPECT_EQ(toggles, (std::vector<bool>{true}));
}

TEST_F(AudioControllerTest, ASavedSettingOtherThanOnOrOffIsOnWithAWarning) {
    for (const int saved : {5, -1, 2, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(saved);
        // A new engine for each value starts with an empty store and no controller from the round
        // before.
        engine::Engine eng;
        eng.store().SetInt("music", saved);
        eng.store().SetInt("sound", saved);
        // The capture must exist before Load, because the settings are read and the warnings
        // written while the scene loads.
        engine::LogCapture log;
        auto& audio = Load(eng);
        EXPECT_FALSE(audio.isMusicMuted());
        EXPECT_FALSE(audio.isSoundMuted());
        EXPECT_TRUE(log.Contains("Saved \"music\" = " + std::to_string(saved))) << log.Text();
        EXPECT_TRUE(log.Contains("Saved \"sound\" = " + std::to_string(saved))) << log.Text();
        // The first tap turns it off, as from the default.
        audio.ToggleMusic();
        // The toggle works from the corrected state, which is on, and not from the odd number that
        // was saved.
        EXPECT_EQ(eng.store().GetInt("music", -1), 0);
    }
}

}  // namespace
