/*
 * Checks the settings window together with the parts it drives: the language dropdown, the audio
 * controller and the animated sound and music switches. Scene() and Switch() build a level as
 * JSON, and the fixture's Open() loads it, so saved settings have to be in the store before that
 * call. Clicks and dropdown choices travel through the handlers wired in the scene data, and the
 * tests then read the audio state, the store, the labels and the state of each switch. The last
 * test opens the window in the game's own levels and looks at the icons.
 */
#include "game/ui/SettingsWindow.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/common/GameVersion.h"
#include "game/ui/AudioController.h"
#include "game/world/StateController.h"
#include "tests/game/ui/LocalizationTestSupport.h"

namespace {

using game::StateController;
using nlohmann::json;

// A switch as the level authors it: a plain start state, then on, turning off, off, and
// turning on, which hands back to on.
json Switch(int id, const std::string& name, const char* toggle) {
    // The index in this array is the state number the tests compare with: 0 start, 1 on, 2 turning
    // off, 3 off, 4 turning on. On and off have no fields and stay until told otherwise. The two
    // turning states last 0.1 s; 2 runs on into 3, while 4 is the last and needs an explicit next
    // state to get back to 1.
    json states = json::array({json{{"_moveToNextState", true}}, json::object(),
                               json{{"_moveToNextState", true}, {"_stateDuration", 0.1}}, json::object(),
                               json{{"_moveToNextState", true}, {"_stateDuration", 0.1}, {"_customNextState", 1}}});
    json objects = json::array();
    json children = json::array();
    for (int i = 0; i < 5; ++i) {
        // Switch 6 gets the states 60 to 64 and switch 7 gets 70 to 74, which keeps them clear of
        // the other ids in the scene.
        const int stateId = id * 10 + i;
        children.push_back(stateId);
        objects.push_back({{"id", stateId},
                           {"name", "State " + std::to_string(i)},
                           {"components", json::array({json{{"type", "State"}, {"fields", states[i]}}})}});
    }
    // The button calls the toggle method on object 1, so the settings window has to keep that id
    // in Scene().
    objects.push_back(
        {{"id", id},
         {"name", name},
         {"children", children},
         {"components", json::array({json{{"type", "StateController"}},
                                     json{{"type", "Button"},
                                          {"fields",
                                           {{"_onClick", json::array({json{{"target", {{"ref", 1}}},
                                                                           {"component", "SettingsWindow"},
                                                                           {"method", toggle}}})}}}}})}});
    return objects;
}

json Scene() {
    const json text = json::array({json{{"type", "Text"}}});
    // Object 3 is both the caption of the dropdown and the label the window refers to, so the two
    // components share one text. The audio and localisation objects stand outside the window, as
    // roots of the level.
    json objects = json::array({
        {{"id", 1},
         {"name", "Settings"},
         {"children", {2, 4, 5, 6, 7}},
         {"components", json::array({json{{"type", "SettingsWindow"},
                                          {"fields",
                                           {{"_dropdown", {{"ref", 2}, {"component", "Dropdown"}}},
                                            {"_dropdownLabel", {{"ref", 3}, {"component", "Text"}}},
                                            {"_versionText", {{"ref", 4}, {"component", "Text"}}},
                                            {"_privacyText", {{"ref", 5}, {"component", "Text"}}},
                                            {"_audioController", {{"ref", 100}, {"component", "AudioController"}}},
                                            {"_soundController", {{"ref", 6}, {"component", "StateController"}}},
                                            {"_musicController", {{"ref", 7}, {"component", "StateController"}}}}}}})}},
        {{"id", 2},
         {"name", "Language"},
         {"children", {3}},
         {"components",
          json::array({json{{"type", "Dropdown"},
                            {"fields",
                             {{"_captionText", {{"ref", 3}, {"component", "Text"}}},
                              {"_onValueChanged", json::array({json{{"target", {{"ref", 101}}},
                                                                    {"component", "LocalizationHandler"},
                                                                    {"method", "ChangeLocalization"}}})}}}}})}},
        {{"id", 3}, {"name", "Caption"}, {"components", text}},
        {{"id", 4}, {"name", "Version"}, {"components", text}},
        {{"id", 5}, {"name", "Privacy"}, {"components", text}},
        {{"id", 100},
         {"name", "Audio"},
         {"children", {102, 103}},
         {"components",
          json::array({json{{"type", "AudioController"},
                            {"fields", {{"_musicSource", {{"ref", 102}}}, {"_clickSoundSource", {{"ref", 103}}}}}}})}},
        {{"id", 101}, {"name", "Localization"}, {"components", json::array({json{{"type", "LocalizationHandler"}}})}},
        {{"id", 102}, {"name", "Music"}, {"components", json::array({json{{"type", "GameAudioSource"}}})}},
        {{"id", 103}, {"name", "Click"}, {"components", json::array({json{{"type", "GameAudioSource"}}})}},
    });
    // The window above already refers to objects 6 and 7 as its children and as its two state
    // controllers, so the ids passed here must match.
    for (json& o : Switch(6, "Sound Switch", "ToggleSounds")) objects.push_back(o);
    for (json& o : Switch(7, "Music Switch", "ToggleMusic")) objects.push_back(o);
    return json{{"objects", objects}};
}

class SettingsWindowTest : public localization_test::LocalizationFixture {
protected:
    void SetUp() override {
        // The base fixture comes first because it resets the localisation state; the table set
        // below would be lost if the order were turned round.
        LocalizationFixture::SetUp();
        game::LocalizationManager::SetLocalizations({{"en", {"English", "Английский"}},
                                                     {"ru", {"Russian", "Русский"}},
                                                     {"version_text", {"Version {version}", "Версия {version}"}},
                                                     {"privacy_policy", {"Privacy policy", "Конфиденциальность"}}});
    }
    void TearDown() override {
        // The event is static and outlives this test's engine, so subscribers from this level must
        // not stay for the next test.
        game::AudioController::OnSoundToggled.Clear();
        LocalizationFixture::TearDown();
    }

    // Opens the level with the settings window shown; saved settings go in before.
    void Open() {
        eng.LoadSceneFromJson("Level", Scene().dump(), "level.json");
        // One frame passes so that the loaded objects have started before a test looks at them.
        eng.Tick(0.02f);
    }
    // The window's parts by their name under the window; the level's systems are roots.
    engine::GameObject& Object(const std::string& name) {
        // Tries the roots, then the window's children, then those of the dropdown, which is where
        // "Caption" is found. An unknown name throws, so a typing error ends the test with the
        // name in the message instead of a null pointer.
        engine::GameObject* found = eng.activeScene().Find(name);
        if (!found) found = eng.activeScene().Find("Settings/" + name);
        if (!found) found = eng.activeScene().Find("Settings/Language/" + name);
        if (!found) throw std::runtime_error("no object " + name);
        return *found;
    }
    // Inside the fixture this name hides the free function that builds a switch for the scene.
    StateController& Switch(const char* name) { return *Object(name).GetComponent<StateController>(); }
    game::SettingsWindow& Window() { return *Object("Settings").GetComponent<game::SettingsWindow>(); }
    game::AudioController& Audio() { return *Object("Audio").GetComponent<game::AudioController>(); }
    std::string Text(const char* name) { return Object(name).GetComponent<engine::Text>()->text(); }
    std::vector<std::string> Options() {
        std::vector<std::string> texts;
        for (const auto& option : Object("Language").GetComponent<engine::Dropdown>()->options())
            texts.push_back(option.text);
        return texts;
    }
    // Advances in frames of 0.02 s. The tests wait 0.2 s, twice the length of a turning state, so
    // the switch has settled by then.
    void Wait(float seconds) { eng.RunFor(seconds, 0.02f); }

    engine::Engine eng;
};

TEST_F(SettingsWindowTest, SwitchesOpenShowingTheSavedAudioSettings) {
    struct Case {
        int sound, music;
        unsigned soundState, musicState;
    };
    // A saved 1 must open the switch in state 1 and a saved 0 in state 3, without passing through
    // a turning state first. The mixed rows show that sound and music are not swapped.
    for (const Case c : {Case{1, 1, 1, 1}, Case{0, 1, 3, 1}, Case{1, 0, 1, 3}}) {
        SCOPED_TRACE("sound " + std::to_string(c.sound) + ", music " + std::to_string(c.music));
        eng.store().SetInt("sound", c.sound);
        eng.store().SetInt("music", c.music);
        Open();
        EXPECT_EQ(Switch("Sound Switch").currentState(), c.soundState);
        EXPECT_EQ(Switch("Music Switch").currentState(), c.musicState);
        // Only the current state's look is shown.
        EXPECT_TRUE(Object("Sound Switch").child(c.soundState).activeSelf());
        // 4 minus the state gives the opposite resting state: 3 for 1, and 1 for 3.
        EXPECT_FALSE(Object("Sound Switch").child(4 - c.soundState).activeSelf());
    }
}

TEST_F(SettingsWindowTest, OpensWithTextsAndLanguageChoiceInTheCurrentLanguage) {
    Open();
    EXPECT_EQ(Text("Caption"), "English");
    // The options stand in the order of the language numbers, so the dropdown's value is also the
    // number that is saved.
    EXPECT_EQ(Options(), (std::vector<std::string>{"English", "Russian"}));
    EXPECT_EQ(Object("Language").GetComponent<engine::Dropdown>()->value(), 0);
    EXPECT_EQ(Text("Version"), std::string("Version ") + game::GameVersion());
    EXPECT_EQ(Text("Privacy"), "Privacy policy");
}

TEST_F(SettingsWindowTest, OpensOnTheSavedLanguageWithoutChangingIt) {
    eng.store().SetInt("localization", 1);
    int changes = 0;
    // Subscribed before the level opens, as the risk lies in opening: the dropdown is moved to 1
    // to match the saved language, and its value change is wired to ChangeLocalization.
    game::LocalizationManager::OnLocalizationChanged += engine::Delegate<>::FromCallable([&] { ++changes; });
    Open();
    EXPECT_EQ(Object("Language").GetComponent<engine::Dropdown>()->value(), 1);
    EXPECT_EQ(Text("Caption"), "Русский");
    EXPECT_EQ(changes, 0);
}

TEST_F(SettingsWindowTest, ChoosingALanguageShowsCaptionAndOptionsInIt) {
    Open();
    // Runs the dropdown's own event, which leads through LocalizationHandler to the manager. The
    // new language then comes back to the window as rewritten labels.
    Object("Language").GetComponent<engine::Dropdown>()->setValue(1);
    EXPECT_EQ(game::LocalizationManager::currLocalization(), game::ELocalization::ru);
    EXPECT_EQ(eng.store().GetInt("localization", -1), 1);
    EXPECT_EQ(Text("Caption"), "Русский");
    // The names of the languages are translated too, so the options have to be rebuilt and not
    // just the caption.
    EXPECT_EQ(Options(), (std::vector<std::string>{"Английский", "Русский"}));
    EXPECT_EQ(Text("Version"), std::string("Версия ") + game::GameVersion());
    EXPECT_EQ(Text("Privacy"), "Конфиденциальность");
}

TEST_F(SettingsWindowTest, TheSwitchButtonsToggleTheAudioAndAnimateTheSwitch) {
    Open();
    Object("Sound Switch").GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(Audio().isSoundMuted());
    EXPECT_EQ(eng.store().GetInt("sound", -1), 0);
    // Read before a frame has passed, so the switch is still in its turning state although the
    // setting is already changed and saved.
    EXPECT_EQ(Switch("Sound Switch").currentState(), 2u);  // turning off
    Wait(0.2f);
    EXPECT_EQ(Switch("Sound Switch").currentState(), 3u);
    EXPECT_EQ(Switch("Music Switch").currentState(), 1u);

    // Both switches turn at the same time, one to off and one to on, and each has to reach its own
    // end.
    Object("Music Switch").GetComponent<engine::Button>()->Click();
    Object("Sound Switch").GetComponent<engine::Button>()->Click();
    Wait(0.2f);
    EXPECT_TRUE(Audio().isMusicMuted());
    EXPECT_FALSE(Audio().isSoundMuted());
    EXPECT_EQ(Switch("Music Switch").currentState(), 3u);
    EXPECT_EQ(Switch("Sound Switch").currentState(), 1u);  // back through "turning on"
}

TEST_F(SettingsWindowTest, ASwitchEndsOnTheLookOfTheSettingAfterQuickTogglesOrBeingHidden) {
    Open();
    // Two toggles without a frame between them bring the setting back to on. The first one's
    // animation must not finish later and leave the switch on off.
    Window().ToggleSounds();
    Window().ToggleSounds();  // before the first animation ended
    Wait(0.2f);
    EXPECT_FALSE(Audio().isSoundMuted());
    EXPECT_EQ(Switch("Sound Switch").currentState(), 1u);

    Window().ToggleMusic();
    Object("Settings").SetActive(false);  // closed mid-animation: its timer is gone
    Object("Settings").SetActive(true);
    EXPECT_TRUE(Audio().isMusicMuted());
    // There is no wait before this check, so showing the window again has to put the switch
    // straight on the look of the setting.
    EXPECT_EQ(Switch("Music Switch").currentState(), 3u);
}

// Each tag in the text is replaced, not just the first, and a text without a tag comes back
// unchanged.
TEST(SettingsWindowVersionLine, FillsEveryVersionTag) {
    EXPECT_EQ(game::SettingsWindow::VersionLine("v{version} ({version})", "1.2"), "v1.2 (1.2)");
    EXPECT_EQ(game::SettingsWindow::VersionLine("Version", "1.2"), "Version");
}

}  // namespace

namespace {

// The restaurants' own settings windows: the icon beside each switch shows its setting, and
// a muted one when it is off.
TEST(SettingsWindowIcons, EachSwitchIconShowsItsSettingInEveryRestaurant) {
    // Ends in a slash because it is the prefix of the icon paths; the slash is cut off below to
    // find the window itself.
    const std::string window = "Interface/Settings Window/";
    for (const char* level : {"Level 0", "Level 1"}) {
        SCOPED_TRACE(level);
        engine::Engine eng;
        // Saved before the level is loaded. Nothing is saved for sound, which then counts as on.
        eng.store().SetInt("music", 0);
        eng.LoadScene(level);
        eng.RunFor(0.1, 0.02f);
        engine::GameObject* found = eng.activeScene().Find(window.substr(0, window.size() - 1));
        ASSERT_NE(found, nullptr);
        // The window is made active and given a frame, so that its switches show the saved
        // settings before the icons are read.
        found->SetActive(true);
        eng.Tick(0.02f);
        auto icon = [&](const char* name) {
            // Builds a path such as "Interface/Settings Window/Music Icon", so each level has to
            // keep its icons under these names.
            return eng.activeScene().Find(window + name + " Icon")->GetComponent<engine::UiImage>()->sprite();
        };
        EXPECT_EQ(icon("Music"), "Sprites/UI/muted") << "music saved off";
        EXPECT_EQ(icon("Sound"), "Sprites/UI/speaker");

        auto& settings = *found->GetComponent<game::SettingsWindow>();
        settings.ToggleMusic();
        // The icon belongs to the switch's state, so the turning animation gets 0.5 s to finish
        // before the icon is read.
        eng.RunFor(0.5, 0.02f);
        EXPECT_EQ(icon("Music"), "Sprites/UI/music");
        settings.ToggleMusic();
        eng.RunFor(0.5, 0.02f);
        EXPECT_EQ(icon("Music"), "Sprites/UI/muted");
        EXPECT_EQ(icon("Sound"), "Sprites/UI/speaker") << "the sound switch keeps its own icon";
        settings.ToggleSounds();
        eng.RunFor(0.5, 0.02f);
        EXPECT_EQ(icon("Sound"), "Sprites/UI/muted");
        // Music was switched off two steps earlier and must still look muted after the sound
        // toggle.
        EXPECT_EQ(icon("Music"), "Sprites/UI/muted");
        eng.Quit();
    }
}

}  // namespace
