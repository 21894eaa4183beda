#pragma once
// The game's sound settings and effects: background music, the click of opening or
// upgrading a line and the revenue sound of money coming in. Object sounds follow the sound
// setting through OnSoundToggled; game code asks for the two effects through the requests.
// Both settings are saved when toggled and survive moving out.
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/common/AudioEvents.h"

namespace game {

class IPlayableAudioSource;

class AudioController : public engine::Component {
public:
    static constexpr const char* _musicPrefName = "music";
    static constexpr const char* _soundPrefName = "sound";

    // Whether sounds are muted; raised when the setting changes and when a level is ready.
    static inline engine::SessionEvent<bool>& OnSoundToggled = AudioEvents::OnSoundToggled;
    // Requests to play an effect from its start.
    static inline engine::SessionEvent<>& OnNeedToPlayRevenueSound = AudioEvents::OnNeedToPlayRevenueSound;
    static inline engine::SessionEvent<>& OnNeedToPlayClickSound = AudioEvents::OnNeedToPlayClickSound;

    static void Fields(engine::FieldVisitor& v, AudioController& self);

    bool isMusicMuted() const;
    bool isSoundMuted() const;
    void ToggleMusic();
    void ToogleSounds();
    void PlayClickSound();
    void PlayRevenueSound();

protected:
    void Awake() override;

private:
    void SendSoundToggling();

    IPlayableAudioSource* _musicSource = nullptr;
    IPlayableAudioSource* _clickSoundSource = nullptr;
    IPlayableAudioSource* _revenueSoundSource = nullptr;
    std::vector<engine::Subscription> _subscriptions;
};

}  // namespace game
