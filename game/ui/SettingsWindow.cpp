/*
 * Fills the settings screen once at start, rewrites its texts when the language changes and moves
 * the switches when their buttons are pressed. A press changes the audio setting and its switch in
 * two separate calls, and the switch is not read back from the audio state afterwards, so each
 * press has to move both by one step. The notation label is redrawn through a subscription rather
 * than by the button's handler.
 */
#include "game/ui/SettingsWindow.h"

#include "engine/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "game/common/AmountNotation.h"
#include "game/common/GameVersion.h"
#include "game/common/PlayerAction.h"
#include "game/common/ScalableCurrency.h"
#include "game/ui/AudioController.h"
#include "game/ui/ELocalization.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/TextTags.h"
#include "game/world/StateController.h"

namespace game {

REGISTER_COMPONENT(SettingsWindow, engine::Component);

void SettingsWindow::Fields(engine::FieldVisitor& v, SettingsWindow& self) {
    v("_dropdown", self._dropdown);
    v("_dropdownLabel", self._dropdownLabel);
    v("_versionText", self._versionText);
    v("_privacyText", self._privacyText);
    v("_audioController", self._audioController);
    v("_soundController", self._soundController);
    v("_musicController", self._musicController);
    v("_vibrationController", self._vibrationController);
    v("_resolutionController", self._resolutionController);
    v("_notationText", self._notationText);
    // Scene buttons call these by name, so a rename here must be matched in the scene data.
    v.method("ToggleSounds", &SettingsWindow::ToggleSounds);
    v.method("ToggleMusic", &SettingsWindow::ToggleMusic);
    v.method("ToggleVibration", &SettingsWindow::ToggleVibration);
    v.method("ToggleNumberNotation", &SettingsWindow::ToggleNumberNotation);
}

void SettingsWindow::Start() {
    Load();
    InitializeOnStart();
    _localizeSubscribed = true;
    _ids.assign(kLanguageLocalizationIds.begin(), kLanguageLocalizationIds.end());
    if (_dropdown) {
        _dropdown->ClearOptions();
        // The blank options only set the count; Localize, called below, writes their texts and
        // needs _ids filled by then.
        for (std::size_t i = 0; i < _ids.size(); ++i) _dropdown->AddOption({});
        // Showing the current language is no choice of the player's: nothing is notified.
        _dropdown->SetValueWithoutNotify(static_cast<int>(LocalizationManager::currLocalization()));
    }
    _subscriptions.push_back(AmountNotation::OnNotationChanged.Connect(this, &SettingsWindow::ShowNotation));
    Localize();
    // Set last, so that the OnEnable that comes before Start leaves the switches alone.
    _started = true;
}

void SettingsWindow::OnEnable() {
    // A switch hidden with the window in the middle of its animation lost the timer that ends
    // it; it shows the look it was heading for when the window opens again.
    if (!_started) return;
    SettleSwitch(_soundController);
    SettleSwitch(_musicController);
    SettleSwitch(_vibrationController);
    SettleSwitch(_resolutionController);
}

void SettingsWindow::OnDestroy() {
    // A window destroyed before its Start never ran InitializeOnStart, so there is nothing to
    // undo.
    if (!_localizeSubscribed) return;
    FinalizeOnDestroy();
    _localizeSubscribed = false;
}

void SettingsWindow::Load() {
    // With no audio controller there is no state to read, and both switches keep the look the
    // scene gave them.
    if (!_audioController) return;
    ShowSwitch(_soundController, !_audioController->isSoundMuted());
    ShowSwitch(_musicController, !_audioController->isMusicMuted());
}

void SettingsWindow::ShowSwitch(StateController* controller, bool on) {
    if (!controller) return;
    const int state = on ? _switchOnState : _switchOffState;
    // The switch may start after this window: it then comes up in this state directly.
    controller->SetCustomStartState(state);
    // For a switch that has already started, the start state set above comes too late; this moves
    // it.
    controller->ChangeState(state);
}

void SettingsWindow::Localize() {
    const auto current = static_cast<std::size_t>(LocalizationManager::currLocalization());
    // Until Start fills _ids it is empty, so the size check leaves the label alone; it also
    // rejects a language that has no entry in the list.
    if (_dropdownLabel && current < _ids.size())
        _dropdownLabel->setText(LocalizationManager::GetLocalized(_ids[current]));
    if (_versionText)
        _versionText->setText(VersionLine(LocalizationManager::GetLocalized(_versionTextId), GameVersion()));
    if (_privacyText) _privacyText->setText(LocalizationManager::GetLocalized(_privacyTextId));
    if (_dropdown)
        for (std::size_t i = 0; i < _ids.size(); ++i)
            _dropdown->setOptionText(i, LocalizationManager::GetLocalized(_ids[i]));
    ShowNotation();
}

void SettingsWindow::ShowNotation() {
    // A sample past a thousand, where the notations differ: 2.5b, 2.5M, 2.5e6.
    if (_notationText) _notationText->setText(ScalableCurrency(2.5f, "b").ToDisplayString());
}

// The label is not touched here: redrawing it is left to the OnNotationChanged subscription made
// in Start.
void SettingsWindow::ToggleNumberNotation() {
    PlayerAction action(engine());
    AmountNotation::Save(AmountNotation::Next(AmountNotation::current()), engine().store());
}

std::string SettingsWindow::VersionLine(std::string_view pattern, std::string_view version) {
    return ReplaceTag(pattern, _versionTag, version);
}

void SettingsWindow::ToggleSounds() {
    // Without an audio controller only the switch's look changes.
    if (_audioController) _audioController->ToogleSounds();
    StepSwitch(_soundController);
}

void SettingsWindow::ToggleMusic() {
    if (_audioController) _audioController->ToggleMusic();
    StepSwitch(_musicController);
}

void SettingsWindow::ToggleVibration() { StepSwitch(_vibrationController); }

// Finishes a change that is under way. Looks 1 and 3 are steady and stay; with the scene's states,
// -1 moves one forward, so 2 goes on to 3 and 4 goes back to 1.
void SettingsWindow::SettleSwitch(StateController* controller) {
    if (!controller) return;
    const auto state = static_cast<int>(controller->currentState());
    if (state != _switchOnState && state != _switchOffState) controller->ChangeState(-1);
}

// Settling first keeps the look in step with the setting. Tapped again in state 2 (turning off),
// the switch settles to 3 and then steps to 4, on its way back to on. A single step would stop at
// 3 and show off while the setting is on again.
void SettingsWindow::StepSwitch(StateController* controller) {
    if (!controller) return;
    SettleSwitch(controller);
    controller->ChangeState(-1);
}

}  // namespace game
