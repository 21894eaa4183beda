#pragma once
// The settings screen: the language choice, the sound and music switches, the version line and
// the privacy-policy text. The switches show the audio state read when the window first starts
// and afterwards follow their own toggles.
//
// Each switch is a StateController whose state 1 shows it on and state 3 off; a toggle moves it
// one state forward, so the scene gives it in-between states that hand over after a short time
// (1 on, 2 turning off, 3 off, 4 turning on and back to 1, with a plain start state 0). A toggle
// arriving while the switch is still between looks first lets it reach the look it was heading
// for, so a quick double tap never leaves the switch showing the opposite of the setting.
//   { "type": "SettingsWindow", "fields": { "_dropdown": { "ref": 20, "component": "Dropdown" },
//       "_dropdownLabel": { "ref": 21, "component": "Text" }, "_versionText": { "ref": 22, "component": "Text" },
//       "_privacyText": { "ref": 23, "component": "Text" }, "_audioController": { "ref": 5, "component":
//       "AudioController" },
//       "_soundController": { "ref": 24, "component": "StateController" },
//       "_musicController": { "ref": 25, "component": "StateController" } } }
// The switches' buttons call "ToggleSounds" / "ToggleMusic" on the window; the drop-down's
// "_onValueChanged" calls LocalizationHandler "ChangeLocalization" with the chosen index. The
// number notation's button calls "ToggleNumberNotation"; its label is "_notationText".
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldVisitor.h"
#include "game/ui/ILocalizable.h"

namespace engine {
class Dropdown;
class Text;
}  // namespace engine

namespace game {

class AudioController;
class StateController;

class SettingsWindow : public engine::Component, public ILocalizable {
public:
    static constexpr const char* _versionTextId = "version_text";
    static constexpr const char* _privacyTextId = "privacy_policy";
    // Declared for the vibration and resolution switches; nothing reads or writes them.
    static constexpr const char* _vibrationPrefName = "vibration";
    static constexpr const char* _resolutionPrefName = "low_resolution";
    // Replaced by the game's version in the version line.
    static constexpr std::string_view _versionTag = "{version}";
    // The switches' steady looks.
    static constexpr int _switchOnState = 1;
    static constexpr int _switchOffState = 3;

    // Sets the sound and music switches from the audio state: state 3 when muted, else 1.
    void Load();
    void Localize() override;
    void ToggleSounds();
    void ToggleMusic();
    // The next number notation (letters, short words, scientific), saved at once; the button
    // shows a sample amount in the notation chosen.
    void ToggleNumberNotation();
    // Moves the vibration switch; the game has no vibration, so nothing else happens.
    void ToggleVibration();

    const std::vector<std::string>& ids() const { return _ids; }

    // The version line: every "{version}" in the localised text replaced by the version.
    static std::string VersionLine(std::string_view pattern, std::string_view version);

    static void Fields(engine::FieldVisitor& v, SettingsWindow& self);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void ShowSwitch(StateController* controller, bool on);
    static void StepSwitch(StateController* controller);
    static void SettleSwitch(StateController* controller);
    void ShowNotation();

    engine::Dropdown* _dropdown = nullptr;
    engine::Text* _dropdownLabel = nullptr;
    engine::Text* _versionText = nullptr;
    engine::Text* _privacyText = nullptr;
    AudioController* _audioController = nullptr;
    StateController* _soundController = nullptr;
    StateController* _musicController = nullptr;
    StateController* _vibrationController = nullptr;
    StateController* _resolutionController = nullptr;
    engine::Text* _notationText = nullptr;
    std::vector<std::string> _ids;
    std::vector<engine::Subscription> _subscriptions;
    bool _started = false;
    bool _localizeSubscribed = false;
};

}  // namespace game
