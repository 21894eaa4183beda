/*
 * Drives the settings window that exports and imports a save, from the text the player pastes to
 * the point where the game is asked to quit. BeginImport checks the text and raises the question,
 * and ConfirmImport or CancelImport answers it. A confirmed text waits in static state until
 * TakeConfirmedImport collects it, so it can be read without the window. The tests follow the
 * confirmed path, the refusals, both ways of dropping the question, and the export message.
 */
#include "game/app/SaveTransferWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/app/SaveTransfer.h"
#include "game/ui/LocalizationManager.h"

namespace game {
namespace {

// The question object starts inactive, so questionShown() turns true only if the window's code
// activates it. The refs name objects by id, so an id changed here has to change in the fields
// too.
constexpr const char* kWindow = R"({ "scene": "Settings", "objects": [
    { "id": 1, "name": "Settings Window", "children": [2, 3, 4], "components": [
        { "type": "SaveTransferWindow", "fields": {
            "_message": { "ref": 2, "component": "Text" }, "_saveText": { "ref": 3, "component": "Text" },
            "_confirmPanel": { "ref": 4 } } } ] },
    { "id": 2, "name": "Message", "components": [ { "type": "Text" } ] },
    { "id": 3, "name": "Save Text", "components": [ { "type": "Text" } ] },
    { "id": 4, "name": "Question", "active": false } ] })";

struct Window {
    engine::Engine eng;
    SaveTransferWindow* window = nullptr;

    Window() {
        // The store is filled before the scene loads, so the window already starts on a save with
        // a scene, an amount and a level to export.
        eng.store().SetString("scene_to_load", "Level 1");
        eng.store().SetString("currencies_coins", "12.35a");
        eng.store().SetInt("coffee_factory_level", 17);
        eng.LoadSceneFromJson("Settings", kWindow, "settings.json");
        window = eng.FindObjectOfType<SaveTransferWindow>();
    }
    std::string message() { return eng.activeScene().Find("Settings Window/Message")->GetComponent<engine::Text>()->text(); }
    bool questionShown() { return eng.activeScene().Find("Settings Window/Question")->activeSelf(); }
};

TEST(SaveTransferWindowTest, ACheckedSaveIsAskedAboutAndHandedOverOnceWhenConfirmed) {
    Window w;
    ASSERT_NE(w.window, nullptr);
    const std::string text = SaveTransfer::Export(w.eng.store());
    w.window->BeginImport(text);
    EXPECT_TRUE(w.window->asking());
    EXPECT_TRUE(w.questionShown());
    EXPECT_FALSE(w.eng.quitRequested());

    w.window->ConfirmImport();
    EXPECT_TRUE(w.eng.quitRequested());  // the game comes down; the application imports it
    EXPECT_EQ(SaveTransferWindow::TakeConfirmedImport(), text);
    // Taking the text empties the slot. Without that, a later take would import the same save a
    // second time.
    EXPECT_EQ(SaveTransferWindow::TakeConfirmedImport(), std::nullopt);
}

TEST(SaveTransferWindowTest, ARefusedTextSaysWhyAndAsksNothing) {
    engine::MemoryKeyValueStore missingScene;
    missingScene.SetString("scene_to_load", "Level 99");
    engine::MemoryKeyValueStore badAmount;
    badAmount.SetString("currencies_coins", "-5");
    const std::string good = [] {
        engine::MemoryKeyValueStore s;
        s.SetInt("music", 1);
        return SaveTransfer::Export(s);
    }();
    std::string tampered = good;
    // The middle character turns into 'B' if it was 'A' and into 'A' otherwise, so the text
    // differs from the good one whatever it held.
    tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
    const std::string cases[] = {"hello", "", tampered, SaveTransfer::Export(missingScene),
                                 SaveTransfer::Export(badAmount)};
    for (const std::string& text : cases) {
        Window w;
        w.window->BeginImport(text);
        EXPECT_FALSE(w.window->asking()) << text;
        EXPECT_FALSE(w.questionShown()) << text;
        // rfind with position 0 finds the prefix only at the very start, so the message may go on
        // with the reason after the localized words.
        EXPECT_EQ(w.message().rfind(LocalizationManager::GetLocalized("save_import_refused"), 0), 0u) << w.message();
        // Confirming with no question open must do nothing: no quit and no text left for the
        // application.
        w.window->ConfirmImport();
        EXPECT_FALSE(w.eng.quitRequested()) << text;
        EXPECT_EQ(SaveTransferWindow::TakeConfirmedImport(), std::nullopt);
    }
}

TEST(SaveTransferWindowTest, CancelOrClosingTheWindowDropsTheQuestion) {
    for (const bool closeWindow : {false, true}) {
        Window w;
        w.window->BeginImport(SaveTransfer::Export(w.eng.store()));
        ASSERT_TRUE(w.window->asking());
        // Deactivating the window's object stands for the player closing it, and it has to drop
        // the question just as Cancel does.
        if (closeWindow) w.eng.activeScene().Find("Settings Window")->SetActive(false);
        else w.window->CancelImport();
        EXPECT_FALSE(w.window->asking());
        EXPECT_FALSE(w.questionShown());
        w.window->ConfirmImport();
        EXPECT_FALSE(w.eng.quitRequested());
    }
}

TEST(SaveTransferWindowTest, ExportWithoutAClipboardSaysSoAndShowsTheTextsEnds) {
    Window w;
    w.window->ExportSave();  // tests run without a window, so there is no clipboard
    EXPECT_EQ(w.message(), LocalizationManager::GetLocalized("save_not_copied"));
    const std::string text = SaveTransfer::Export(w.eng.store());
    const std::string shown = w.eng.activeScene().Find("Settings Window/Save Text")->GetComponent<engine::Text>()->text();
    EXPECT_EQ(shown, SaveTransferWindow::Shortened(text));
    EXPECT_EQ(shown.substr(0, 12), text.substr(0, 12));
    EXPECT_EQ(shown.substr(shown.size() - 12), text.substr(text.size() - 12));

    EXPECT_EQ(SaveTransferWindow::Shortened("short", 28), "short");
    // With 3 kept at each end the short form has 3 + 1 + 3 = 7 characters, so eight letters are
    // cut. The seven letters below stay whole because cutting would save nothing.
    EXPECT_EQ(SaveTransferWindow::Shortened("abcdefgh", 3), "abc\u2026fgh");
    EXPECT_EQ(SaveTransferWindow::Shortened("abcdefg", 3), "abcdefg");
}

}  // namespace
}  // namespace game
