/*
 * Applies the saved mute settings to the audio sources, plays the click and revenue sounds when
 * their events ask for them, and saves the player's toggles. Music and sounds are separate
 * settings, and the click and revenue sources share the second one. Other code learns the sound
 * state through OnSoundToggled, raised at a toggle and whenever TaskManager announces a new
 * instance.
 */
#include "game/ui/AudioController.h"

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/common/SavedValues.h"
#include "game/core/orders/TaskManager.h"
#include "game/common/IPlayableAudioSource.h"

namespace game {

REGISTER_COMPONENT(AudioController, engine::Component);

void AudioController::Fields(engine::FieldVisitor& v, AudioController& self) {
    v("_musicSource", self._musicSource);
    v("_clickSoundSource", self._clickSoundSource);
    v("_revenueSoundSource", self._revenueSoundSource);
    v.method("ToggleMusic", &AudioController::ToggleMusic);
    v.method("ToogleSounds", &AudioController::ToogleSounds);
}

bool AudioController::isMusicMuted() const { return _musicSource && _musicSource->IsMuted(); }

// The click source answers for the sound setting as a whole; without one, sounds read as not
// muted.
bool AudioController::isSoundMuted() const { return _clickSoundSource && _clickSoundSource->IsMuted(); }

void AudioController::Awake() {
    auto& store = engine().store();
    // 1 on, 0 off; anything else is no setting and reads as on.
    if (_musicSource) _musicSource->SetMute(SavedValues::ReadInt(store, _musicPrefName, 1, 0, 1) == 0);
    const bool soundMuted = SavedValues::ReadInt(store, _soundPrefName, 1, 0, 1) == 0;
    if (_clickSoundSource) _clickSoundSource->SetMute(soundMuted);
    if (_revenueSoundSource) _revenueSoundSource->SetMute(soundMuted);
    // Connected after the mute states are applied, so SendSoundToggling reports the saved setting.
    _subscriptions.push_back(TaskManager::OnStaticTaskManagerSet.Connect(this, &AudioController::SendSoundToggling));
    _subscriptions.push_back(OnNeedToPlayRevenueSound.Connect(this, &AudioController::PlayRevenueSound));
    _subscriptions.push_back(OnNeedToPlayClickSound.Connect(this, &AudioController::PlayClickSound));
}

void AudioController::SendSoundToggling() { OnSoundToggled.Invoke(isSoundMuted()); }

void AudioController::ToggleMusic() {
    if (!_musicSource) return;
    _musicSource->SetMute(!_musicSource->IsMuted());
    engine().store().SetInt(_musicPrefName, _musicSource->IsMuted() ? 0 : 1);
}

void AudioController::ToogleSounds() {
    // Each source flips its own state; they stay in step because Awake gave both the same value.
    if (_clickSoundSource) _clickSoundSource->SetMute(!_clickSoundSource->IsMuted());
    if (_revenueSoundSource) _revenueSoundSource->SetMute(!_revenueSoundSource->IsMuted());
    // Saved after the flip and inverted: muted is stored as 0, which Awake reads back as muted.
    engine().store().SetInt(_soundPrefName, isSoundMuted() ? 0 : 1);
    OnSoundToggled.Invoke(isSoundMuted());
}

void AudioController::PlayClickSound() {
    // Play is called even when muted; silence is left to the source's mute state.
    if (_clickSoundSource) _clickSoundSource->Play();
}

void AudioController::PlayRevenueSound() {
    if (_revenueSoundSource) _revenueSoundSource->Play();
}

}  // namespace game
